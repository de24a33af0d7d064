#include "content/game_templates.hpp"

#include "content/game_layers.hpp"
#include "content/player/weapon_assets.hpp"
#include "content/template_files.hpp"
#include "content/track/item_assets.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/physics_world.hpp"

namespace Tarvok::Content {

std::vector<std::string> LoadGameTemplates(platform::Engine& engine, const std::string& assetsDir) {
    SetUpGameLayers(engine.physics());
    const auto tiers = RegisterWeaponAssets(engine, assetsDir);
    RegisterItemAssets(engine, assetsDir);
    TemplateFilesRead read = ReadTemplateFiles(engine, assetsDir + "/templates");
    for (const std::string& p : read.problems)
        engine.log().error(p);
    // Each tier finds its bullet and hit templates by name.
    ResolveWeaponTiers(engine, tiers);
    return read.problems;
}

}  // namespace Tarvok::Content
