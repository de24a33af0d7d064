#include "track/collectible_grid.hpp"

#include "core/main/core.hpp"
#include "core/main/fx_manager.hpp"
#include "platform/engine/engine.hpp"
#include "platform/feedback/feedback_player.hpp"
#include "platform/scene/object.hpp"
#include "platform/tween/tween_system.hpp"
#include "track/player_contact.hpp"
#include "track/track_stats.hpp"

namespace Tarvok::Runner {

void CollectibleGrid::start() {
    engine()
        .tweens()
        .moveLocalY(object(), node().localPosition().y + 0.5f, 1.0f)
        .loops(-1, platform::LoopType::Yoyo)
        .ease(platform::Ease::InOutQuad);
}

void CollectibleGrid::onTriggerEnter(platform::Collider& other) {
    // The body and a grid cell may both touch it, in one step or one after the other: the
    // first contact hands it over, the others find it gone.
    PlayerContactOf(other.object()).forEach([this](PlayerSM& player) {
        if (collected_) return;
        collected_ = true;
        ++TrackStats::Of(scene()).gridsCollected;
        engine().tweens().killTarget(object());
        if (Main::FXManager* fx = Main::CORE::FX.get()) {
            const auto& list = fx->List();
            if (auto it = list.find("OnObstacleHit"); it != list.end())
                if (platform::FeedbackPlayer* f = it->second.get()) f->play();
        }
        player.GetGrid(node());
    });
}

}  // namespace Tarvok::Runner
