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

void BuildNamedFeedbacks(platform::Engine& e, platform::Object& registry) {
    auto add = [&](const char* name, std::vector<platform::FeedbackStep> steps) {
        auto& player =
            e.scene().createObject(name, &registry).addComponent<platform::FeedbackPlayer>();
        player.steps = std::move(steps);
    };
    add("OnStart", {sound("level_start")});
    add("OnWin", {sound("level_win"), haptic(0.25f)});
    add("OnLose", {sound("level_lose"), haptic(0.4f)});
    add("OnObstacleHit", {sound("bump", 0.8f), haptic(0.15f)});
    add("OnButtonPress", {sound("click", 0.6f), haptic(0.05f)});
    add("OnMouseDown", {sound("pick", 0.6f)});
    add("OnMouseUp", {sound("drop", 0.6f)});
}

}  // namespace Tarvok::Content
