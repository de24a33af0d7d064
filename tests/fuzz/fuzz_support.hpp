#pragma once
// What the fuzz targets share: an engine that knows the track's object kinds, built once, and
// a way to stop on a broken promise with the input's story on stderr.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "../platform/support/quiet_engine.hpp"
#include "content/game_templates.hpp"
#include "platform/engine/engine.hpp"

namespace fuzzing {

/// The assets folder the targets read templates and data from: $TARVOK_ASSETS, else the
/// source tree's.
inline std::string assetsDir() {
    const char* env = std::getenv("TARVOK_ASSETS");
    return env && *env ? env : TARVOK_SOURCE_DIR "/assets";
}

/// One engine for the whole run, with the track templates registered and a quiet log.
inline platform::Engine& trackEngine() {
    static std::unique_ptr<platform::Engine> engine = [] {
        auto e = std::make_unique<platform::Engine>(testing_support::quietConfig());
        Tarvok::Content::LoadGameTemplates(*e, assetsDir());
        return e;
    }();
    engine->log().clear();
    return *engine;
}

/// Stops the run (libFuzzer keeps the input) when a promise of the code under test is broken.
[[noreturn]] inline void broken(std::string_view what, std::string_view first,
                                std::string_view second = {}) {
    std::fprintf(stderr, "broken promise: %.*s\n--- first\n%.*s\n--- second\n%.*s\n",
                 static_cast<int>(what.size()), what.data(), static_cast<int>(first.size()),
                 first.data(), static_cast<int>(second.size()), second.data());
    std::abort();
}

}  // namespace fuzzing
