/*
 * Gathers what a headless run did between levels and puts it into the run's JSON report line: the
 * upgrades bought and the outcome of the wheel. WheelToChoice subscribes to the wheel when built
 * and is then asked before a frame whether it wants one; PlayWheelToChoice is the loop that asks.
 * The choice travels through a shared optional, which the event handler fills and choice() reads.
 */
#include "run/meta_report.hpp"

#include <cmath>

#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/rect_node.hpp"
#include "platform/ui/ui_raycaster.hpp"

namespace Tarvok::Run {

using Tools::SpinWheel::SpinWheel;
using Tools::SpinWheel::WheelChoice;

std::vector<Autopilot::UpgradePurchase> PurchasesMade(platform::Engine& engine) {
    Autopilot::MetaPilot* pilot = engine.scene().findObjectOfType<Autopilot::MetaPilot>();
    return pilot ? pilot->purchases() : std::vector<Autopilot::UpgradePurchase>{};
}

WheelToChoice::WheelToChoice(platform::Engine& engine, float maxSeconds)
    : engine_(engine),
      maxSeconds_(maxSeconds),
      choice_(std::make_shared<std::optional<WheelChoice>>()) {
    SpinWheel* wheel = engine.scene().findObjectOfType<SpinWheel>(true);
    if (wheel == nullptr) return;
    hasWheel_ = true;
    // The handler holds its own share of the slot rather than `this`, so it can still write after
    // this object is gone.
    wheel->OnChoice.add([choice = choice_](const WheelChoice& c) { *choice = c; },
                        platform::Ref<SpinWheel>(wheel));
    loads_ = engine.sceneLoadCount();
    start_ = engine.time().time;
}

bool WheelToChoice::wantsFrame() {
    // A changed load count ends the wait even when no choice was recorded.
    if (!hasWheel_ || choice_->has_value() || engine_.sceneLoadCount() != loads_) return false;
    // Declining gets one frame; a wheel still open after it stays so.
    if (declined_) return false;
    // With the default of 60, a wheel found at 100 s of game time is declined at the first call
    // from 160 s on.
    if (engine_.time().time - start_ >= maxSeconds_) {
        // Nobody chose: "No thanks", as a player putting the phone down would not, but a run
        // must go on.
        declined_ = true;
        if (platform::Object* o = engine_.scene().find("DeclineButton"))
            if (auto* r = o->getComponent<platform::RectNode>())
                platform::clickUI(engine_.scene(), r->screenRect().center());
    }
    return true;
}

std::optional<WheelChoice> PlayWheelToChoice(platform::Engine& engine,
                                             const std::function<bool()>& frame, float maxSeconds) {
    WheelToChoice wheel(engine, maxSeconds);
    while (wheel.wantsFrame())
        if (!frame()) break;
    return wheel.choice();
}

void AddMetaReport(nlohmann::ordered_json& line,
                   const std::vector<Autopilot::UpgradePurchase>& purchases,
                   const std::optional<WheelChoice>& wheel) {
    nlohmann::ordered_json bought = nlohmann::ordered_json::array();
    for (const Autopilot::UpgradePurchase& p : purchases)
        bought.push_back({{"name", p.name}, {"level", p.level}, {"price", p.price}});
    line["upgrades"] = std::move(bought);
    // The key is written in both cases, so a reader of the report can count on finding it.
    if (wheel) {
        line["wheel"] = {{"multiplier", wheel->multiplier},
                         {"earnings", wheel->earnings},
                         {"income", wheel->income},
                         {"bonus", wheel->bonus},
                         {"choice", wheel->claimed ? "claimed" : "declined"}};
    } else {
        line["wheel"] = nullptr;
    }
}

}  // namespace Tarvok::Run
