#include "run/level_report.hpp"

#include <cmath>

#include "cards/placement_stats.hpp"
#include "content/hud_flow.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/rect_node.hpp"
#include "platform/ui/ui_raycaster.hpp"
#include "player/player_report.hpp"
#include "run/ball_report.hpp"
#include "run/enemy_report.hpp"
#include "run/stats_fields.hpp"
#include "run/track_report.hpp"
#include "track/track_kinds.hpp"
#include "track/track_stats.hpp"

namespace Tarvok::Run {

void PressStart(platform::Engine& engine) {
    Content::HudFlow* flow = engine.scene().findObjectOfType<Content::HudFlow>();
    if (flow == nullptr || !flow->startPanel) return;
    // A tap on the "Tap to start" prompt (the middle of the screen holds the upgrade row),
    // through the same hit test a finger uses.
    platform::Object* hint = flow->startPanel->findChild("Hint");
    auto* rect = (hint ? hint : flow->startPanel.get())->getComponent<platform::RectNode>();
    if (rect == nullptr) return;
    platform::clickUI(engine.scene(), rect->screenRect().center());
}

void AddLevelReport(platform::Engine& engine, nlohmann::ordered_json& line) {
    Runner::PlayerReport p = Runner::FillPlayerReport(engine.scene());
    line["distance"] = std::round(p.distance * 1000.0f) / 1000.0f;
    line["shots"] = p.shots;
    line["fire_rate_multiplier"] = p.fire_rate_multiplier;
    line["fire_range_multiplier"] = p.fire_range_multiplier;
    line["tier"] = p.tier;
    line["gun_slots"] = p.gun_slots;
    line["grid_cells"] = p.grid_cells;
    StatsFields track = StatsFields::Of(Runner::TrackStats::Find(engine.scene()));
    AddTrackReport(engine, track, line);
    AddBallReport(engine, track, line);
    const auto* stop = Tools::DragDrop::PlacementStats::Find(engine.scene());
    StatsFields placement = StatsFields::Of(stop);
    line["second_area"] = stop != nullptr && stop->reached;
    placement.WriteRest(line);
    line["tutorial"] = stop ? stop->TutorialReport() : "not shown";
    AddEnemyReport(engine, track, line);
    // Each kind's counters (those not placed above come after them, in the kinds' order), then
    // whatever counter no kind claims.
    for (const Tools::LevelEditor::LevelKind& kind : Runner::TrackKinds().kinds())
        for (const std::string& field : kind.reportFields)
            track.Write(line, field);
    track.WriteRest(line);
}

}  // namespace Tarvok::Run
