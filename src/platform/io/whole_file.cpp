#include "platform/io/whole_file.hpp"

#include <fstream>
#include <system_error>

namespace platform {

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
    std::error_code ec;
    // A folder opens as a stream on some systems and reads as nothing.
    if (std::filesystem::is_directory(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // In blocks rather than a character at a time; a pipe reads to its end as well as a file.
    std::string text;
    char block[1 << 16];
    while (in.read(block, sizeof block) || in.gcount() > 0)
        text.append(block, static_cast<size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    return text;
}

}  // namespace platform
