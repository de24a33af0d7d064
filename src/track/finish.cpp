/*
 * Lays out the finish once, at start, from the numbers in Data, then watches for the end of the
 * run. The row count is limited first, and the capsules, the gun, the showcase and the spline's
 * second point are all placed from that limited count. Layout also stores lastRowZ_, which update
 * compares with the player's position in the finish's own space. The high score is a local z in
 * that same space, so the level-end routine can use the reached distance directly as the flag's
 * position. Data has to be loaded before start: a later load does not rebuild the rows.
 */
#include "track/finish.hpp"

#include <fmt/format.h>

#include "core/level_editor/level_kind.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "core/main/game_states.hpp"
#include "core/main/level_manager.hpp"
#include "platform/engine/engine.hpp"
#include "platform/json/record.hpp"
#include "platform/scene/scene.hpp"
#include "player/player_sm.hpp"
#include "track/enviroment.hpp"
#include "track/finish_capsule.hpp"
#include "track/finish_rules.hpp"

namespace Tarvok::Runner {

// An inactive finish is not counted as ending the run, but its Length is still checked.
void Finish::CheckRecord(Tools::LevelEditor::KindCheck& check) const {
    if (check.active()) check.EndsRun();
    if (Data.Length <= 0)
        check.Problem(
            fmt::format("Length {} builds no row of capsules; nothing ends the run at the finish",
                        Data.Length));
}

// A path set through the fields wins over the search. Once found, the path is kept; while none is
// found, each call searches the scene again.
platform::SplinePath* Finish::MapSpline() {
    if (!_mapSline)
        if (auto* env = scene().findObjectOfType<Enviroment>()) _mapSline = env->MapSpline;
    return _mapSline.get();
}

std::string Finish::SaveParameters() {
    return platform::saveRecord(Data);
}

// An empty record keeps the current Data and reports no problem.
std::string Finish::LoadParameters(const std::string& json) {
    if (json.empty()) return {};
    return platform::loadRecord(Data, json).message;
}

void Finish::start() {
    if (auto* lm = Main::CORE::LEVELMANAGER.get()) {
        platform::Ref<Finish> self(this);
        // The handler holds a Ref instead of a bare this, because the finish may be gone by the
        // time the level ends.
        lm->OnLevelEnd.add(
            [self] {
                if (Finish* f = self.get()) f->startRoutine(f->HighScoreRoutine(1.0f));
            },
            self);
    }
    LayoutCapsules();
    PlaceShowcase();
    if (auto* data = Main::CORE::DATA.get()) {
        // A best of 0 or less leaves the flag where it stands. Otherwise the saved value is used
        // unchanged as local z, since HighScoreRoutine measured it that way.
        float best = data->HighScore();
        if (best > 0.0f)
            if (auto* flag = HighScoreFlag.get())
                flag->node().setLocalPosition({-3.0f, 0.0f, best});
    }
}

void Finish::LayoutCapsules() {
    const int32_t rows = FinishRules::RowsToBuild(Data.Length);
    // Only a Length cut from above is reported here; 0 or less falls to the next message, so one
    // bad value is logged once.
    if (rows != Data.Length && Data.Length > 0)
        engine().log().errorf("Finish: Length {} is more than {} rows; building {}", Data.Length,
                              FinishRules::kMaxRows, rows);
    if (rows <= 0)
        engine().log().errorf("Finish: Length {} builds no rows; the run ends where the track ends",
                              Data.Length);
    // Set before the checks for the area and the template, so update can still end the run at the
    // last row when no capsule could be placed.
    lastRowZ_ = FinishRules::LastRowZ(Data.DistanceBetweenCapsules, rows, Data.InitialPosition);
    platform::Object* area = CapsuleArea.get();
    if (area == nullptr) return;
    if (platform::Object* tpl = Capsule.get()) {
        for (int32_t i = 0; i < rows; ++i) {
            const int32_t hp = FinishRules::CapsuleHP(Data.InitialHP, i);
            for (int32_t j = 0; j < FinishRules::kColumns; ++j) {
                platform::Object& c = scene().instantiate(*tpl, area);
                c.node().setLocalPosition(FinishRules::CapsulePosition(Data.DistanceBetweenCapsules,
                                                                       Data.InitialPosition, i, j));
                if (auto* capsule = c.getComponent<FinishCapsule>()) {
                    // HP has to be set before UpdateText, which writes the label from it. All
                    // capsules of a row get the same hit points.
                    capsule->HP = static_cast<float>(hp);
                    capsule->Row = i;
                    capsule->UpdateText();
                }
            }
        }
    }
    // The gun needs the area but not the capsule template, so it is placed even when no capsules
    // are.
    if (platform::Object* gun = finishGunPrefab.get()) {
        platform::Object& g = scene().instantiate(*gun, area);
        g.node().setLocalPosition({0.0f, 3.66f, BuiltEndZ()});
    }
}

void Finish::PlaceShowcase() {
    platform::Object* tpl = WeaponShowcase.get();
    if (tpl == nullptr) return;
    // The parent is the finish itself, so the showcase appears even without a CapsuleArea.
    platform::Object& showcase = scene().instantiate(*tpl, &object());
    showcase.node().setLocalPosition({0.0f, 0.0f, BuiltEndZ() + 10.0f});
    platform::SplinePath* path = MapSpline();
    if (path == nullptr) return;
    // The points are a local copy: the track changes only when setPoints hands them back, and both
    // calls must use the same space.
    std::vector<platform::SplinePoint> points = path->getPoints(platform::SplineSpace::World);
    if (points.size() < 2) {
        engine().log().error("Finish: the track spline has fewer than two points; not trimmed");
        return;
    }
    // The track ends on the world z axis, level with the showcase; only the position moves.
    points[1].position = {0.0f, 0.0f, showcase.node().position().z};
    path->setPoints(std::move(points), platform::SplineSpace::World);
}

// With the default Data this is 7 x 20 + 15 = 155, which puts the showcase at 165.
float Finish::BuiltEndZ() const {
    // Behind the rows actually built: an absurd Length is cut to kMaxRows rows, and the gun,
    // the showcase and the track's end follow the rows, not the number asked for.
    return FinishRules::EndZ(Data.DistanceBetweenCapsules, FinishRules::RowsToBuild(Data.Length),
                             Data.InitialPosition);
}

void Finish::update() {
    // The rows are a wall; should the player still get past the last one (every capsule of a
    // row broken, a frame too long), the run ends there as a capsule contact would end it.
    if (!lastRowZ_) return;
    Main::GameData* data = Main::CORE::DATA.get();
    if (data == nullptr || !Main::IsInPlay(data->GameState())) return;
    // The search runs only while player_ is empty, not on every frame of the run.
    if (player_.empty()) player_ = scene().findObjectOfType<PlayerSM>();
    PlayerSM* player = player_.get();
    if (player == nullptr) return;
    // The player's world position is brought into the finish's space because lastRowZ_ is local.
    // Standing exactly on the row's z does not count as past it.
    if (node().inverseTransformPoint(player->node().position()).z <= *lastRowZ_) return;
    player->Die();
    if (auto* lm = Main::CORE::LEVELMANAGER.get()) lm->FinishGame();
}

platform::Routine Finish::HighScoreRoutine(float duration) {
    Main::GameData* data = Main::CORE::DATA.get();
    PlayerSM* player = scene().findObjectOfType<PlayerSM>();
    if (data == nullptr || player == nullptr) co_return;
    // The distance is taken once, before any wait, so the score and the flag agree even if the
    // player moves during the animation.
    const float d = node().inverseTransformPoint(player->node().position()).z;
    if (!FinishRules::BeatsHighScore(d, data->HighScore())) co_return;
    // Saved before the flag is looked at: a missing flag costs only the animation, not the record.
    data->SetHighScore(d);
    platform::Ref<platform::Object> flag = HighScoreFlag;
    if (!flag) co_return;
    const platform::Vec3 from{-3.0f, 5.0f, d}, to{-3.0f, 0.0f, d};
    flag->node().setLocalPosition(from);
    // The flag drops from y 5 to 0, so at half the duration it is at 2.5. A duration of 0 or less
    // skips the loop, and with it the division.
    for (float t = 0.0f; t < duration; t += engine().time().deltaTime) {
        // The flag may be destroyed between two frames, so it is tested again after every wait.
        if (!flag) co_return;
        flag->node().setLocalPosition(from + (to - from) * (t / duration));
        co_await platform::NextFrame{};
    }
    // Frame steps rarely land exactly on the duration; this puts the flag at its exact end
    // position.
    if (flag) flag->node().setLocalPosition(to);
}

// lastRowZ_ and player_ are left out: they are worked out again while the level runs.
void Finish::visitFields(platform::FieldVisitor& v) {
    v.field("_mapSline", _mapSline);
    v.field("HighScoreFlag", HighScoreFlag);
    v.field("Capsule", Capsule);
    v.field("CapsuleArea", CapsuleArea);
    v.field("WeaponShowcase", WeaponShowcase);
    v.field("finishGunPrefab", finishGunPrefab);
    v.field("Collider", Collider);
    v.field("Data", Data);
}

}  // namespace Tarvok::Runner
