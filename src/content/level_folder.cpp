/*
 * Works out why there is no level to play and puts it into one line of text. The checks go from
 * the folder itself to its entries and then to "Level 0.json", so a later message can rely on the
 * earlier checks having passed. An empty string means that nothing was found missing, and
 * CheckLevelFolder turns it into true.
 */
#include "content/level_folder.hpp"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include "platform/services/log.hpp"

namespace Tarvok::Content {

namespace fs = std::filesystem;

namespace {

// The stream is tested before the read, because reading an empty file sets the fail bit together
// with eof.
bool readable(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char c;
    // A directory opens on some systems but reads nothing; an empty file is still a file
    // the reader will report on its own.
    return in && (in.get(c) || in.eof());
}

}  // namespace

std::string DescribeMissingLevels(const std::string& assetsDir) {
    const fs::path dir = fs::path(assetsDir) / "levels";
    const std::string where = fmt::format("no levels to play: {}", dir.string());
    // With an error code a missing folder comes back as a status instead of an exception.
    std::error_code ec;
    const fs::file_status status = fs::status(dir, ec);
    if (!fs::exists(status)) return where + " does not exist";
    if (!fs::is_directory(status)) return where + " is not a folder";
    fs::directory_iterator it(dir, ec);
    if (ec) return fmt::format("{} cannot be listed ({})", where, ec.message());
    int files = 0, levels = 0, readableLevels = 0;  // readable: 0 or 1
    for (const fs::directory_entry& entry : it) {
        ++files;
        const std::string name = entry.path().filename().string();
        // Only the prefix and the extension count, so "Level x.json" passes too; subfolders and
        // other files still raise `files`.
        if (name.rfind("Level ", 0) != 0 || entry.path().extension() != ".json") continue;
        ++levels;
        // One readable level is all the check needs: the others are not opened.
        if (readableLevels == 0) readableLevels += readable(entry.path());
    }
    if (files == 0) return where + " is empty";
    if (levels == 0)
        return fmt::format("{} holds {} entr{} but no \"Level N.json\" file", where, files,
                           files == 1 ? "y" : "ies");
    if (readableLevels == 0)
        return fmt::format("{} holds {} level file{}, none of them readable", where, levels,
                           levels == 1 ? "" : "s");
    // Asked for separately, as the readable level found above may be another one, such as "Level
    // 3.json".
    if (!fs::is_regular_file(dir / "Level 0.json", ec) || !readable(dir / "Level 0.json"))
        return fmt::format(
            "{} holds {} level file{} but no readable \"Level 0.json\" (levels "
            "are numbered from 0)",
            where, levels, levels == 1 ? "" : "s");
    return {};
}

bool CheckLevelFolder(const std::string& assetsDir, platform::Log& log) {
    std::string problem = DescribeMissingLevels(assetsDir);
    if (problem.empty()) return true;
    log.error(problem);
    return false;
}

}  // namespace Tarvok::Content
