/*
 * Loads the templates in dependency order: physics layers, then weapon and item assets, then the
 * template files that name them. The weapon tiers are returned early but resolved last, since
 * their bullet and hit templates exist only once the files are read.
 */
#include "content/game_templates.hpp"

#include "content/game_layers.hpp"
#include "content/player/weapon_assets.hpp"
#include "content/track/item_assets.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/physics_world.hpp"

namespace Tarvok::Content {

TemplateFilesRead LoadGameTemplates(platform::Engine& engine, const std::string& assetsDir,
                                    const std::string& templatesFolder) {
    SetUpGameLayers(engine.physics());
    const auto tiers = RegisterWeaponAssets(engine, assetsDir);
    RegisterItemAssets(engine, assetsDir);
    TemplateFilesRead read = ReadTemplateFiles(
        engine, templatesFolder.empty() ? assetsDir + "/templates" : templatesFolder);
    // Problems are logged without stopping the load.
    for (const std::string& p : read.problems)
        engine.log().error(p);
    // Each tier finds its bullet and hit templates by name.
    ResolveWeaponTiers(engine, tiers);
    return read;
}

}  // namespace Tarvok::Content
