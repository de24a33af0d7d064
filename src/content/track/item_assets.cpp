/*
 * Installs the loader that turns an asset path beginning with "Items" into a parsed list; nothing
 * is read until the library calls it, and an unreadable file is logged and gives null.
 */
#include "content/track/item_assets.hpp"

#include <filesystem>

#include "platform/engine/engine.hpp"
#include "platform/io/whole_file.hpp"
#include "platform/scene/template_library.hpp"
#include "track/items.hpp"

namespace Tarvok::Content {

void RegisterItemAssets(platform::Engine& e, const std::string& assetsDir) {
    const std::filesystem::path items = std::filesystem::path(assetsDir) / "items";
    // The loader outlives this call, so it holds the engine by pointer, and the engine must
    // outlive it in turn; the folder is copied.
    platform::Engine* engine = &e;
    e.templates().addAssetLoader(
        "Items",
        [engine, items](const std::string& path) -> std::shared_ptr<const platform::DataAsset> {
            // "Items/GateVariants" gives "GateVariants". Without a slash, npos + 1 wraps to 0 and
            // the whole path is the name.
            const std::string name = path.substr(path.find('/') + 1);
            const std::filesystem::path file = items / (name + ".json");
            const std::optional<std::string> text = platform::readWholeFile(file);
            if (!text) {
                engine->log().errorf("{}: cannot be read", file.string());
                return nullptr;
            }
            auto list =
                Runner::ParseItems(*text, file.string(), engine->templates(), engine->log());
            // Named by its path, as template files name the assets they use.
            if (list) list->setPath(path);
            return list;
        });
}

}  // namespace Tarvok::Content
