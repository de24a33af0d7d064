/*
 * Turns the upgrades' JSON files into shared UpgradeData records that the template library hands
 * out. RegisterUpgradeAssets installs a loader, which reads a file and gives its text to
 * ParseUpgradeData. RegisterUpgradeDebugOptions asks the library for the same assets by name, so
 * the loader has to be registered before it runs. Problems are written to the engine's log.
 */
#include "content/meta/upgrade_assets.hpp"

#include <filesystem>

#include "meta/upgrade_debug_options.hpp"
#include "platform/engine/engine.hpp"
#include "platform/io/whole_file.hpp"
#include "platform/json/record.hpp"
#include "platform/scene/template_library.hpp"
#include "platform/services/log.hpp"

namespace Tarvok::Content {

namespace fs = std::filesystem;
using Tools::UpgradeSystem::UpgradeData;

const std::vector<std::string>& UpgradeNames() {
    static const std::vector<std::string> names{"Fire Rate", "Fire Range", "Bullet", "Income"};
    return names;
}

std::shared_ptr<UpgradeData> ParseUpgradeData(std::string_view text, std::string_view file,
                                              platform::Log& log) {
    UpgradeData parsed;
    platform::LoadResult r = platform::loadRecord(parsed, text);
    if (!r) {
        log.errorf("{}: {}", file, r.message);
        return nullptr;
    }
    // A record can parse well and still hold no levels, so this is checked apart from the JSON
    // errors.
    if (parsed.defaultUpgradeData.empty()) {
        log.errorf("{}: defaultUpgradeData: an upgrade needs at least one level", file);
        return nullptr;
    }
    for (size_t i = 0; i < parsed.defaultUpgradeData.size(); ++i) {
        auto& level = parsed.defaultUpgradeData[i];
        if (level.Price < 0) {
            log.errorf("{}: defaultUpgradeData[{}].Price: {} is negative; taken as 0", file, i,
                       level.Price);
            level.Price = 0;
        }
    }
    return std::make_shared<UpgradeData>(std::move(parsed));
}

void RegisterUpgradeAssets(platform::Engine& engine, const std::string& assetsDir) {
    const fs::path dir = fs::path(assetsDir) / "upgrades";
    // The loader runs after this function has returned, so it holds its own copy of dir and a
    // pointer to the log, which must outlive it.
    platform::Log* log = &engine.log();
    engine.templates().addAssetLoader(
        "Upgrades",
        [dir, log](const std::string& path) -> std::shared_ptr<const platform::DataAsset> {
            // "Upgrades/Income" gives "Income". Without a slash, find returns npos, adding 1 wraps
            // to 0, and the whole path is the name.
            const std::string name = path.substr(path.find('/') + 1);
            const fs::path file = dir / (name + ".json");
            const std::optional<std::string> text = platform::readWholeFile(file);
            if (!text) {
                log->errorf("{}: cannot read the upgrade \"{}\"", file.string(), name);
                return nullptr;
            }
            auto data = ParseUpgradeData(*text, file.string(), *log);
            if (data) data->setPath(path);
            return data;
        });
}

void RegisterUpgradeDebugOptions(platform::Engine& engine) {
    std::vector<std::shared_ptr<const UpgradeData>> upgrades;
    for (const std::string& name : UpgradeNames())
        upgrades.push_back(engine.templates().loadAsset<UpgradeData>("Upgrades/" + name));
    Tools::UpgradeSystem::RegisterUpgradeDebugOptions(engine, upgrades);
}

}  // namespace Tarvok::Content
