#include "level_check.hpp"

#include <cstdio>

#include "content/game.hpp"
#include "content/track/level_end_check.hpp"
#include "core/level_editor/level_file.hpp"
#include "platform/engine/engine.hpp"
#include "platform/services/log.hpp"

namespace tarvok_app {

int RunLevelCheck(const Tarvok::Content::GameOptions& options,
                  const std::vector<std::string>& files) {
    Tarvok::Content::GameOptions opts = options;
    opts.profileDir = ":memory:";  // checking touches no progress
    Tarvok::Content::Game game(opts);
    // Levels are checked against the templates and tables the game read: when those had
    // problems (logged above), no level is called OK.
    size_t assetProblems = 0;
    for (const platform::LogLine& line : game.engine().log().lines())
        assetProblems += line.level != platform::LogLevel::Info;
    int bad = 0;
    for (const std::string& file : files) {
        auto result = Tarvok::Tools::LevelEditor::LoadLevelFile(file, game.engine());
        for (auto& p : Tarvok::Content::LevelEndProblems(file, game.engine()))
            result.problems.push_back(std::move(p));
        // Against broken assets a level can be judged neither sound nor broken (without its
        // templates every object would read as unknown).
        if (assetProblems > 0) {
            ++bad;
            std::printf("%s: not checked: the assets in %s have %zu problems\n", file.c_str(),
                        opts.assetsDir.c_str(), assetProblems);
            continue;
        }
        if (result.ok()) {
            std::printf("%s: OK (%zu objects)\n", file.c_str(), result.level->levelObjects.size());
            continue;
        }
        ++bad;
        for (const std::string& line : result.describe(file))
            std::printf("%s\n", line.c_str());
    }
    return bad > 0 ? 1 : 0;
}

}  // namespace tarvok_app
