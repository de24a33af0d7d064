# The WebAssembly build (emscripten, `cmake --preset web` through scripts/web): the same engine
# layer and game as the desktop, linked against the libraries scripts/web-deps built into
# TARVOK_WEB_DEPS, into build/web/tarvok.js + tarvok.wasm + tarvok.data and a page of our own.
set(TARVOK_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Libraries built by scripts/web-deps")
if(NOT EXISTS "${TARVOK_WEB_DEPS}/lib/libSDL2.a")
    message(FATAL_ERROR "${TARVOK_WEB_DEPS} holds no web libraries: run scripts/web-deps first")
endif()

add_compile_options(-Wall -Wextra)
# The coroutine types come from std::experimental here (cmake/web-include/coroutine).
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Exceptions cost size and speed in the page; the one place that catches (the JSON reader,
# where the parser reports every fault by throwing) is given catch support by name.
set(WEB_CATCHERS "-sEXCEPTION_CATCHING_ALLOWED=@${CMAKE_SOURCE_DIR}/apps/tarvok_web/exception_catchers.json")
add_compile_options("${WEB_CATCHERS}")
add_link_options("${WEB_CATCHERS}")
if(TARVOK_WERROR)
    add_compile_options(-Werror)
endif()

set(WEB_INCLUDE "${TARVOK_WEB_DEPS}/include")
set(WEB_LIB "${TARVOK_WEB_DEPS}/lib")

add_library(web_deps INTERFACE)
target_include_directories(web_deps SYSTEM INTERFACE "${CMAKE_SOURCE_DIR}/cmake/web-include" "${WEB_INCLUDE}" "${WEB_INCLUDE}/bullet"
                           "${WEB_INCLUDE}/imgui" "${WEB_INCLUDE}/imgui/backends")
target_compile_definitions(web_deps INTERFACE FMT_HEADER_ONLY GLM_FORCE_XYZW_ONLY
                           GLM_ENABLE_EXPERIMENTAL)
target_link_libraries(web_deps INTERFACE
    "${WEB_LIB}/libBulletDynamics.a" "${WEB_LIB}/libBulletCollision.a" "${WEB_LIB}/libLinearMath.a"
    "${WEB_LIB}/libsqlite3.a" "${WEB_LIB}/libsimdjson.a")

file(GLOB_RECURSE PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX "/src/platform/(window|sound|net_curl|net_offline|net_web)/")
add_library(tarvok_platform STATIC ${PLATFORM_SOURCES})
target_include_directories(tarvok_platform PUBLIC src)
target_link_libraries(tarvok_platform PUBLIC web_deps)

# The page's HTTP is the browser's fetch.
file(GLOB HTTP_SOURCES CONFIGURE_DEPENDS src/platform/net_web/*.cpp)
add_library(tarvok_http STATIC ${HTTP_SOURCES})
target_link_libraries(tarvok_http PUBLIC tarvok_platform)

set(IMGUI_BACKENDS "${WEB_INCLUDE}/imgui/backends")
file(GLOB_RECURSE WINDOW_SOURCES CONFIGURE_DEPENDS src/platform/window/*.cpp)
add_library(tarvok_window STATIC ${WINDOW_SOURCES} ${IMGUI_BACKENDS}/imgui_impl_opengl3.cpp
                                 ${IMGUI_BACKENDS}/imgui_impl_sdl.cpp)
target_compile_definitions(tarvok_window PRIVATE IMGUI_IMPL_OPENGL_ES3)
# The backend includes <SDL.h>: SDL2's, not the compiler's SDL 1 headers.
target_include_directories(tarvok_window PRIVATE "${WEB_INCLUDE}/SDL2")
target_link_libraries(tarvok_window PUBLIC tarvok_platform "${WEB_LIB}/libimgui.a"
                      "${WEB_LIB}/libSDL2.a")
set_source_files_properties(${IMGUI_BACKENDS}/imgui_impl_opengl3.cpp
                            ${IMGUI_BACKENDS}/imgui_impl_sdl.cpp PROPERTIES COMPILE_OPTIONS "-w")
include(${CMAKE_SOURCE_DIR}/cmake/shaders.cmake)
tarvok_embed_shaders(tarvok_window)
# The GL backend's state queries stay in the program (apps/tarvok_web/imgui_gl_queries.h).
set_property(SOURCE ${IMGUI_BACKENDS}/imgui_impl_opengl3.cpp APPEND PROPERTY COMPILE_OPTIONS
             -include "${CMAKE_SOURCE_DIR}/apps/tarvok_web/imgui_gl_queries.h")

file(GLOB_RECURSE SOUND_SOURCES CONFIGURE_DEPENDS src/platform/sound/*.cpp)
add_library(tarvok_sound STATIC ${SOUND_SOURCES})
target_link_libraries(tarvok_sound PUBLIC tarvok_platform "${WEB_LIB}/libSDL2_mixer.a"
                      "${WEB_LIB}/libSDL2.a")

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS
    src/core/*.cpp src/player/*.cpp src/weapon/*.cpp src/track/*.cpp src/cards/*.cpp
    src/meta/*.cpp src/tools/*.cpp src/content/*.cpp src/autopilot/*.cpp
    src/run/*.cpp)
add_library(tarvok_game STATIC ${GAME_SOURCES})
target_link_libraries(tarvok_game PUBLIC tarvok_platform tarvok_http)

# The page's program: the web entry point, and the headless run of the desktop executable for
# the autopilot's report lines.
file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS apps/tarvok_web/*.cpp)
add_executable(tarvok ${WEB_APP_SOURCES} apps/tarvok/headless.cpp)
target_include_directories(tarvok PRIVATE apps/tarvok)
target_link_libraries(tarvok PRIVATE tarvok_game tarvok_window tarvok_sound)
set(WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
target_link_options(tarvok PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    # No ASYNCIFY: every run is stepped from the browser's frame loop and never waits inside a
    # frame, so nothing is suspended while the page's callbacks call in.
    -sEXIT_RUNTIME=0 -sENVIRONMENT=web
    # The browser helpers that SDL2's audio calls (names with a "$", kept out of the shell).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/apps/tarvok_web/library_funcs.json"
    -sEXPORTED_RUNTIME_METHODS=ccall,FS -sEXPORTED_FUNCTIONS=_main,_tarvok_probe -lidbfs.js
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/apps/tarvok_web/profile.js"
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/platform/net_web/fetch_http_client.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${WEB_FONT}@${WEB_FONT}")
set_property(TARGET tarvok APPEND PROPERTY LINK_DEPENDS
             ${CMAKE_SOURCE_DIR}/apps/tarvok_web/profile.js
             ${CMAKE_SOURCE_DIR}/src/platform/net_web/fetch_http_client.js)
# The page and its script sit beside the program.
configure_file(apps/tarvok_web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
