#include "platform/io/whole_file.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

namespace platform {

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
    std::error_code ec;
    // A folder opens as a stream on some systems and reads as nothing.
    if (std::filesystem::is_directory(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return text;
}

}  // namespace platform
