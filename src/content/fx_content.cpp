/*
 * Puts together the game's sound and touch feedback as lists of steps held by named players under
 * one registry object. BuildNamedFeedbacks has to run first, because AddObstacleHitFeel finds its
 * player by name and appends to it. Music and the limit on repeated shots go straight to the audio
 * system instead.
 */
#include "content/fx_content.hpp"

#include "platform/engine/engine.hpp"
#include "platform/feedback/feedback_player.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"

namespace Tarvok::Content {

namespace {

platform::FeedbackStep sound(const char* name, float gain = 1.0f) {
    platform::FeedbackStep s;
    s.kind = platform::FeedbackKind::PlaySound;
    s.sound = name;
    s.gain = gain;
    return s;
}

platform::FeedbackStep haptic(float seconds) {
    platform::FeedbackStep s;
    s.kind = platform::FeedbackKind::Haptic;
    s.duration = seconds;
    return s;
}

}  // namespace

// Each player is a child object carrying the feedback's name, and that name is the key for finding
// it later, so renaming one here breaks its lookups.
void BuildNamedFeedbacks(platform::Engine& e, platform::Object& registry) {
    auto add = [&](const char* name, std::vector<platform::FeedbackStep> steps) {
        auto& player =
            e.scene().createObject(name, &registry).addComponent<platform::FeedbackPlayer>();
        player.steps = std::move(steps);
    };
    add("OnStart", {sound("level_start")});
    add("OnWin", {sound("level_win"), haptic(0.25f)});
    add("OnLose", {sound("level_lose"), haptic(0.4f)});
    add("OnObstacleHit", {sound("bump", 0.9f), haptic(0.15f)});
    add("OnButtonPress", {sound("click", 0.6f), haptic(0.05f)});
    add("OnMouseDown", {sound("pick", 0.6f)});
    add("OnMouseUp", {sound("drop", 0.6f)});
}

void AddObstacleHitFeel(platform::Object& registry, platform::Object* player,
                        platform::Object* hitFlash) {
    platform::Object* o = registry.findChild("OnObstacleHit");
    auto* feedback = o ? o->getComponent<platform::FeedbackPlayer>() : nullptr;
    // Without the named player nothing is added and nothing is reported. Steps are appended, so a
    // second call would double the flash, shake and stumble.
    if (feedback == nullptr) return;
    if (hitFlash) {
        platform::FeedbackStep flash;
        flash.kind = platform::FeedbackKind::FlashGraphic;
        flash.target = platform::Ref<platform::Object>(*hitFlash);
        flash.color = {0.9f, 0.08f, 0.05f, 0.45f};
        flash.duration = 0.35f;
        feedback->steps.push_back(flash);
    }
    // The shake is given no target object, so it is added even when both the flash and the player
    // are absent.
    platform::FeedbackStep shake;
    shake.kind = platform::FeedbackKind::ShakeCamera;
    shake.amount = {0.35f, 0.25f, 0.1f};
    shake.duration = 0.3f;
    feedback->steps.push_back(shake);
    if (player) {
        platform::FeedbackStep stumble;
        stumble.kind = platform::FeedbackKind::PunchRotation;
        stumble.target = platform::Ref<platform::Object>(*player);
        // Mostly pitch, 18 degrees, with 6 degrees of roll so the stumble looks less mechanical.
        stumble.amount = {-18.0f, 0.0f, 6.0f};
        stumble.duration = 0.45f;
        stumble.vibrato = 4;
        stumble.elasticity = 0.6f;
        feedback->steps.push_back(stumble);
    }
}

void StartMusic(platform::Engine& e, const std::string& name) {
    // At 0.35 the music stays under the effects above, whose gains run from 0.6 to 1.
    e.audio().playMusic(name, 0.35f);
}

void SetUpSoundVoicing(platform::Engine& e) {
    // With a limit of 8 a second, a gun firing 20 shots a second is heard for about 8 of them.
    e.audio().voicing().setRule("shot", {8.0f, 0.08f});
}

}  // namespace Tarvok::Content
