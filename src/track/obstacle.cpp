/*
 * Counts down hit points as the player runs into it, pushing the player back each time. The
 * contact is split by PlayerContactOf, so an object that is both body and cell costs two points at
 * once.
 */
#include "track/obstacle.hpp"

#include "core/main/core.hpp"
#include "core/main/fx_manager.hpp"
#include "platform/json/record.hpp"
#include "platform/physics/collider.hpp"
#include "track/player_contact.hpp"
#include "track/track_stats.hpp"

namespace Tarvok::Runner {

std::string Obstacle::SaveParameters() {
    return platform::saveRecord(Data);
}

// Empty text keeps the current Data and counts as success.
std::string Obstacle::LoadParameters(const std::string& json) {
    if (json.empty()) return {};
    return platform::loadRecord(Data, json).message;
}

void Obstacle::OnPlayerHit(const platform::Object& other) {
    PlayerContactOf(other).forEach([this](PlayerSM& player) {
        if (auto* fx = Main::CORE::FX.get()) fx->Play("OnObstacleHit");
        Data.HP -= 1.0f;
        ++TrackStats::Of(scene()).obstacleTopples;
        player.Topple();
        // Tested after the loss: from an HP of 2 the first contact leaves 1, and the second
        // reaches 0 and plays the feedback.
        if (Data.HP <= 0.0f)
            if (auto* f = OnDestroyMMF.get()) f->play();
    });
}

void Obstacle::onTriggerEnter(platform::Collider& other) {
    OnPlayerHit(other.object());
}

void Obstacle::visitFields(platform::FieldVisitor& v) {
    v.field("Data", Data);
    v.field("OnDestroyMMF", OnDestroyMMF);
}

}  // namespace Tarvok::Runner
