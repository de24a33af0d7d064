#pragma once
#include <string>

#include "headless.hpp"

namespace tarvok_app {

struct EditOptions {
    HeadlessOptions run;
    /// The level file edited.
    std::string file;
    /// Start an empty level (the file must not exist yet).
    bool create = false;
    /// Write a PNG of the last frame (with run.frames frames, at least one).
    std::string screenshot;
};

/// Opens the level editor in a window. Returns the exit code.
int RunEdit(const EditOptions& options);

}  // namespace tarvok_app
