#include "content/level_report.hpp"

#include "content/hud_flow.hpp"
#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/rect_node.hpp"
#include "platform/ui/ui_raycaster.hpp"

namespace Tarvok::Content {

void PressStart(platform::Engine& engine) {
    HudFlow* flow = engine.scene().findObjectOfType<HudFlow>();
    if (flow == nullptr || !flow->startPanel) return;
    auto* rect = flow->startPanel->getComponent<platform::RectNode>();
    if (rect == nullptr) return;
    // A tap in the middle of the start control, through the same hit test a finger uses.
    platform::clickUI(engine.scene(), rect->screenRect().center());
}

void AddLevelReport(platform::Engine& engine, nlohmann::ordered_json& line) { (void)engine, (void)line; }

}  // namespace Tarvok::Content
