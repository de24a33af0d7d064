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

std::optional<WheelChoice> PlayWheelToChoice(platform::Engine& engine,
                                             const std::function<bool()>& frame, float maxSeconds) {
    SpinWheel* wheel = engine.scene().findObjectOfType<SpinWheel>(true);
    if (wheel == nullptr) return std::nullopt;
    auto choice = std::make_shared<std::optional<WheelChoice>>();
    wheel->OnChoice.add([choice](const WheelChoice& c) { *choice = c; },
                        platform::Ref<SpinWheel>(wheel));
    const int loads = engine.sceneLoadCount();
    const double start = engine.time().time;
    bool declined = false;
    while (!choice->has_value() && engine.sceneLoadCount() == loads) {
        if (!declined && engine.time().time - start >= maxSeconds) {
            // Nobody chose: "No thanks", as a player putting the phone down would not, but a
            // run must go on.
            declined = true;
            if (platform::Object* o = engine.scene().find("DeclineButton"))
                if (auto* r = o->getComponent<platform::RectNode>())
                    platform::clickUI(engine.scene(), r->screenRect().center());
        }
        if (!frame()) break;
        if (declined && !choice->has_value() && engine.sceneLoadCount() == loads) break;
    }
    return *choice;
}

void AddMetaReport(nlohmann::ordered_json& line,
                   const std::vector<Autopilot::UpgradePurchase>& purchases,
                   const std::optional<WheelChoice>& wheel) {
    nlohmann::ordered_json bought = nlohmann::ordered_json::array();
    for (const Autopilot::UpgradePurchase& p : purchases)
        bought.push_back({{"name", p.name}, {"level", p.level}, {"price", p.price}});
    line["upgrades"] = std::move(bought);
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
