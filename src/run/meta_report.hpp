#pragma once
// The between-levels part of a headless run: what the start screen sold before the level, and
// the wheel after a win, played to its choice. Report fields:
//
//     "upgrades": [{"name": "Fire Rate", "level": 3, "price": 100}, ...]   purchases, in order
//     "wheel":    {"multiplier": 2, "earnings": 20, "income": 1.1, "bonus": 40,
//                  "choice": "claimed"}
//                 the level's earnings after the income factor (also given); "declined" pays
//                 no bonus; null when no wheel showed
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "autopilot/meta_pilot.hpp"
#include "meta/spin_wheel.hpp"

namespace platform {
class Engine;
}

namespace Tarvok::Run {

/// The purchases the autopilot made on this scene's start screen.
std::vector<Autopilot::UpgradePurchase> PurchasesMade(platform::Engine& engine);

/// The wheel after a win, one frame at a time: asked before each frame whether it wants one,
/// until the wheel's choice is made, which loads the next level, for at most `maxSeconds` of
/// game time: then it declines itself and wants one frame more. The choice's frame ends with
/// the load.
class WheelToChoice {
public:
    explicit WheelToChoice(platform::Engine& engine, float maxSeconds = 60.0f);
    /// Whether the next frame belongs to the wheel (false: the choice is made, the scene has no
    /// wheel, or declining by itself did not end it).
    bool wantsFrame();
    /// The choice once made; nothing when the scene has no wheel or the run stopped first.
    const std::optional<Tools::SpinWheel::WheelChoice>& choice() const { return *choice_; }

private:
    platform::Engine& engine_;
    float maxSeconds_;
    bool hasWheel_ = false;
    std::shared_ptr<std::optional<Tools::SpinWheel::WheelChoice>> choice_;
    int loads_ = 0;
    double start_ = 0.0;
    bool declined_ = false;
};

/// After a win: runs frames through `frame` (which returns false when the run must stop) as
/// WheelToChoice asks for them, and returns the choice.
std::optional<Tools::SpinWheel::WheelChoice> PlayWheelToChoice(platform::Engine& engine,
                                                               const std::function<bool()>& frame,
                                                               float maxSeconds = 60.0f);

void AddMetaReport(nlohmann::ordered_json& line,
                   const std::vector<Autopilot::UpgradePurchase>& purchases,
                   const std::optional<Tools::SpinWheel::WheelChoice>& wheel);

}  // namespace Tarvok::Run
