/*
 * Builds the set of component types that template files may name. Each call fills a fresh value:
 * the engine's types first, then the game's, where the placed track kinds add themselves through a
 * loop and the rest have a line each. Reading and writing template files both start from this set,
 * so one change here reaches both.
 */
#include "content/template_components.hpp"

#include "cards/card_sm.hpp"
#include "cards/drag_drop.hpp"
#include "cards/second_area_controller.hpp"
#include "content/level_theme.hpp"
#include "content/track/drift.hpp"
#include "content/track/enemy_rig.hpp"
#include "meta/progress_bar_helper.hpp"
#include "platform/engine/engine_component_types.hpp"
#include "player/player_sm.hpp"
#include "track/bullet_catcher_handle.hpp"
#include "track/capsule_payout.hpp"
#include "track/collidible_object.hpp"
#include "track/enviroment.hpp"
#include "track/finish_capsule.hpp"
#include "track/gate.hpp"
#include "track/health_bar_helper.hpp"
#include "track/track_end.hpp"
#include "track/track_kinds.hpp"
#include "weapon/evolver.hpp"
#include "weapon/filling_view.hpp"
#include "weapon/grid_controller.hpp"
#include "weapon/hit_effect.hpp"
#include "weapon/mold_controller.hpp"
#include "weapon/projectile.hpp"
#include "weapon/shoot_controller.hpp"

namespace Tarvok::Content {

// A component used in a template needs either a line here or a placed kind that adds it. Without
// one, writing the template reports a problem and its file is not written.
platform::ComponentTypes TemplateComponentTypes() {
    platform::ComponentTypes t;
    platform::AddEngineComponentTypes(t);
    // The player and its weapon.
    t.add<Runner::PlayerSM>();
    t.add<Runner::Evolver>();
    t.add<Runner::MoldController>();
    t.add<Runner::ShootController>();
    t.add<Runner::GridController>();
    t.add<Runner::FillingView>();
    t.add<Runner::Projectile>();
    t.add<Runner::HitEffect>();
    // The track's objects: the kinds placed in levels as they registered, and their parts.
    for (const Tools::LevelEditor::LevelKind& kind : Runner::TrackKinds().kinds())
        kind.addType(t);
    // A type that a placed kind has added in the loop above gets no line here, so that each class
    // stays registered once.
    t.add<Runner::Enviroment>();
    t.add<Runner::TrackEnd>();
    t.add<LevelTheme>();
    t.add<Runner::Gate>();
    t.add<Runner::CollidibleObject>();
    t.add<Runner::FinishCapsule>();
    t.add<Runner::CapsulePayout>();
    t.add<Runner::BulletCatcherHandle>();
    t.add<Runner::HealthBarHelper>();
    t.add<EnemyRig>();
    t.add<Drift>();
    t.add<ProgressBarHelper>();
    // Cards and the second area.
    t.add<Runner::CardSM>();
    t.add<Runner::SecondAreaController>();
    t.add<Tools::DragDrop::SnapArea>();
    t.add<Tools::DragDrop::SnapPlane>();
    t.add<Tools::DragDrop::DropHighlight>();
    return t;
}

}  // namespace Tarvok::Content
