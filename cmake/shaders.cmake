# The GL renderer's shaders (src/platform/window/shaders/) embedded into `target` at build
# time: a generated header, "platform/window/shader_sources.hpp", rewritten when a shader
# changes.
function(tarvok_embed_shaders target)
    set(dir "${CMAKE_SOURCE_DIR}/src/platform/window/shaders")
    file(GLOB shaders CONFIGURE_DEPENDS "${dir}/*")
    set(gen "${CMAKE_BINARY_DIR}/generated")
    set(out "${gen}/platform/window/shader_sources.hpp")
    add_custom_command(
        OUTPUT "${out}"
        COMMAND "${CMAKE_COMMAND}" "-DDIR=${dir}" "-DOUT=${out}"
                -P "${CMAKE_SOURCE_DIR}/cmake/embed_shaders.cmake"
        DEPENDS ${shaders} "${CMAKE_SOURCE_DIR}/cmake/embed_shaders.cmake"
        COMMENT "Embedding the GL shaders"
        VERBATIM)
    target_sources(${target} PRIVATE "${out}")
    target_include_directories(${target} PRIVATE "${gen}")
endfunction()
