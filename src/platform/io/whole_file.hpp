#pragma once
// Reading a whole file into memory: levels, records, scripts, recordings, asset hashes.
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

/// The bytes of `file`, unchanged; empty when the file cannot be opened or read (missing, a
/// folder, no permission, a read error). The caller names the file in its own message.
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

}  // namespace platform
