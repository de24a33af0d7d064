/*
 * Lists a step's fields to a visitor: kind and delay for every step, then those that belong to its
 * kind. The same switch serves whatever visitor is passed, so the lists here must match what
 * FeedbackPlayer::run reads for each kind. A field used there but not listed here would be unknown
 * to the visitor.
 */
#include "platform/feedback/feedback_step.hpp"

#include "platform/render/renderer.hpp"
#include "platform/scene/object.hpp"

namespace platform {

void FeedbackStep::visitFields(FieldVisitor& v) {
    // The kind comes first, so a reader that fills a fresh step sees the right fields next.
    v.field("kind", kind);
    v.field("delay", delay);
    // There is no default case: a kind added without a case here would list only its kind and
    // delay.
    switch (kind) {
        case FeedbackKind::PunchPosition:
        case FeedbackKind::PunchScale:
        case FeedbackKind::PunchRotation:
            v.field("duration", duration);
            v.field("target", target);
            v.field("amount", amount);
            v.field("vibrato", vibrato);
            v.field("elasticity", elasticity);
            break;
        // No elasticity here, because the shake tweens take none.
        case FeedbackKind::ShakePosition:
        case FeedbackKind::ShakeRotation:
            v.field("duration", duration);
            v.field("target", target);
            v.field("amount", amount);
            v.field("vibrato", vibrato);
            break;
        case FeedbackKind::FlashColor:
            v.field("duration", duration);
            // A flash finds its object through the renderer, so target is not listed.
            v.field("renderer", renderer);
            v.field("color", color);
            v.field("property", property);
            break;
        case FeedbackKind::SetActive:
            v.field("target", target);
            v.field("active", active);
            break;
        case FeedbackKind::Destroy:
            v.field("target", target);
            break;
        case FeedbackKind::SpawnTemplate:
            v.field("duration", duration);
            v.field("templateName", templateName);
            v.field("offset", offset);
            break;
        // Duration is not listed, so a step filled from these fields keeps the default 0.2, which
        // the player still counts towards the length of the play.
        case FeedbackKind::PlaySound:
            v.field("sound", sound);
            v.field("gain", gain);
            break;
        case FeedbackKind::Haptic:
            v.field("duration", duration);
            break;
        case FeedbackKind::FloatingText:
            v.field("duration", duration);
            v.field("text", text);
            // Read only when the step has a text of its own; otherwise the colour comes from
            // playText.
            v.field("color", color);
            v.field("size", size);
            v.field("rise", rise);
            v.field("offset", offset);
            break;
        case FeedbackKind::Particles:
            v.field("duration", duration);
            v.field("count", count);
            v.field("size", size);
            v.field("color", color);
            v.field("amount", amount);
            v.field("rise", rise);
            v.field("offset", offset);
            break;
        case FeedbackKind::FlashGraphic:
            v.field("duration", duration);
            v.field("target", target);
            v.field("color", color);
            break;
        // No target: the shake goes to the scene's main camera.
        case FeedbackKind::ShakeCamera:
            v.field("duration", duration);
            v.field("amount", amount);
            break;
    }
}

}  // namespace platform
