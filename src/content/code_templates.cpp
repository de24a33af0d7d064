/*
 * Builds the templates group by group and finds out which file each belongs to by looking for
 * names that are new in the library after the group's build step. The weapon tiers are created in
 * the player group, handed to the player templates there, and resolved once every group is done.
 */
#include "content/code_templates.hpp"

#include <algorithm>
#include <functional>
#include <set>

#include "content/environment_templates.hpp"
#include "content/game_layers.hpp"
#include "content/player/player_templates.hpp"
#include "content/player/weapon_assets.hpp"
#include "content/track/ball_templates.hpp"
#include "content/track/enemy_templates.hpp"
#include "content/track/item_assets.hpp"
#include "content/track/second_area_templates.hpp"
#include "content/track/track_templates.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/template_library.hpp"

namespace Tarvok::Content {

std::vector<TemplateFile> BuildTemplatesInCode(platform::Engine& e, const std::string& assetsDir) {
    std::vector<TemplateFile> files;
    std::set<std::string> seen;
    auto group = [&](const std::string& file, const std::function<void()>& build) {
        build();
        std::vector<platform::Object*> made;
        // insert reports true just for a name not met before, so each template lands in one file.
        // Anything already in the library before the call would be counted with environment.json.
        for (const std::string& name : e.templates().names())
            if (seen.insert(name).second) made.push_back(e.templates().find(name));
        // In the order they were made.
        std::sort(made.begin(), made.end(), [](platform::Object* a, platform::Object* b) {
            return a->slotId().index < b->slotId().index;
        });
        TemplateFile f{file, {}};
        for (platform::Object* o : made)
            f.templates.push_back(o->name());
        files.push_back(std::move(f));
    };
    std::vector<std::shared_ptr<Runner::MoldData>> tiers;
    // Layers come before the groups, since templates look them up by name while being built, as
    // the ground does with "Ground".
    SetUpGameLayers(e.physics());
    group("environment.json", [&] { RegisterEnvironmentTemplates(e); });
    group("player.json", [&] {
        tiers = RegisterWeaponAssets(e, assetsDir);
        BuildPlayerTemplates(e, tiers);
    });
    group("track.json", [&] {
        RegisterItemAssets(e, assetsDir);
        BuildTrackTemplates(e);
    });
    group("ball.json", [&] { RegisterBallTemplates(e); });
    group("second_area.json", [&] { RegisterSecondAreaTemplates(e); });
    group("enemy.json", [&] { RegisterEnemyTemplates(e); });
    // Left until the end so that templates from the later groups exist by then too.
    ResolveWeaponTiers(e, tiers);
    return files;
}

}  // namespace Tarvok::Content
