/*
 * Handles what touches a capsule: a bullet lowers HP and is used up, while a player contact ends
 * the run whatever HP is left. Finish sets HP and Row and then calls UpdateText; after that each
 * bullet hit updates the label here.
 */
#include "track/finish_capsule.hpp"

#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "core/main/level_manager.hpp"
#include "platform/physics/collider.hpp"
#include "tools/number_text.hpp"
#include "track/player_contact.hpp"
#include "track/track_stats.hpp"
#include "weapon/projectile.hpp"

namespace Tarvok::Runner {

void FinishCapsule::UpdateText() {
    if (auto* t = hpText.get()) t->text = Extentions::FormatWhole(HP);
}

void FinishCapsule::OnContact(const platform::Object& other) {
    const platform::Vec3 at = node().position();
    if (auto* bullet = other.getComponent<Projectile>()) {
        TrackStats& stats = TrackStats::Of(scene());
        ++stats.hits;
        if (auto* f = OnBulletHitMMF.get()) f->playAt(at, 1.0f);
        // Remembered before the damage so that a capsule counts as broken once: 2 hit for 3 gives
        // -1 and counts, a further hit does not.
        const bool wasStanding = HP > 0.0f;
        HP -= bullet->damage;
        UpdateText();
        if (HP <= 0.0f) {
            if (wasStanding) ++stats.capsulesBroken;
            if (auto* f = OnDestroyMMF.get()) f->playAt(at, 1.0f);
            if (auto* data = Main::CORE::DATA.get()) data->SaveMoney();
        }
        // Destroyed last, because its damage is read above.
        bullet->Destroy();
    }
    PlayerContactOf(other).forEach([&](PlayerSM& player) {
        if (auto* f = OnBulletHitMMF.get()) f->playAt(at, 1.0f);
        // Die comes before FinishGame, the same order Finish::update uses when a player gets past
        // the last row.
        player.Die();
        if (auto* lm = Main::CORE::LEVELMANAGER.get()) lm->FinishGame();
    });
}

void FinishCapsule::onTriggerEnter(platform::Collider& other) {
    OnContact(other.object());
}

void FinishCapsule::visitFields(platform::FieldVisitor& v) {
    v.field("OnBulletHitMMF", OnBulletHitMMF);
    v.field("OnDestroyMMF", OnDestroyMMF);
    v.field("Money", Money);
    v.field("hpText", hpText);
    v.field("HP", HP);
    v.field("Row", Row);
}

}  // namespace Tarvok::Runner
