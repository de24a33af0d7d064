#pragma once
// One step of a feedback sequence: plain data set up by the game's content.
//
// A step waits `delay` seconds after the sequence starts, then does one thing (its kind).
// Only the fields its kind reads are listed for saving, dumps and copies; the rest keep their
// defaults. Steps that name no target act on the feedback player's own object.
#include <string>

#include "platform/math/types.hpp"
#include "platform/scene/fields.hpp"
#include "platform/scene/ref.hpp"

namespace platform {

class Object;
class Renderer;

enum class FeedbackKind : int32_t {
    /// Punches of the target's node (local position, local scale, local rotation in degrees)
    /// by `amount` over `duration`, with `vibrato` and `elasticity`; back where it was after.
    PunchPosition = 0,
    PunchScale = 1,
    PunchRotation = 2,
    /// Random shakes of the target's node of at most `amount` per axis.
    ShakePosition = 3,
    ShakeRotation = 4,
    /// The renderer's colour (`property`, empty for the main colour) goes to `color` and back
    /// over `duration`.
    FlashColor = 5,
    /// Shows (`active` true) or hides the target.
    SetActive = 6,
    /// Destroys the target at the end of the frame.
    Destroy = 7,
    /// Copies the template `templateName` to the play position + `offset`; it is destroyed
    /// after `duration` seconds (0: kept).
    SpawnTemplate = 8,
    /// Plays `sound` at `gain`.
    PlaySound = 9,
    /// A haptic pulse of `duration` seconds.
    Haptic = 10,
    /// A 3D text `text` appears at the play position + `offset`, rises `rise` units and
    /// fades out over `duration`, then is destroyed.
    FloatingText = 11,
    /// `count` small cubes of `size` and `color` burst from the play position + `offset`:
    /// each flies at up to `amount` per axis (world units per second) plus `rise` upwards,
    /// falls, spins and shrinks away over `duration`.
    Particles = 12,
    /// The UI graphic on the target jumps to `color` and fades back to its own colour over
    /// `duration` (a screen flash).
    FlashGraphic = 13,
    /// The main camera shakes by at most `amount` (world units per axis), dying away over
    /// `duration`; scaled by intensity.
    ShakeCamera = 14,
};
/// Kinds are 0 to 14: a file naming another is refused there, not played as nothing.
constexpr int32_t enumValueCount(FeedbackKind) {
    return 15;
}

struct FeedbackStep {
    FeedbackKind kind = FeedbackKind::PlaySound;
    /// Seconds after the sequence starts.
    float delay = 0.0f;
    /// Seconds the step lasts (its tween, flash, spawned object, pulse or text).
    float duration = 0.2f;
    /// Punch, shake, show/hide and destroy target; empty: the player's own object.
    Ref<Object> target;
    /// Flash target; empty: the first renderer on the player's own object.
    Ref<Renderer> renderer;
    /// Punch or shake vector (world units, or degrees for rotations); scaled by intensity.
    Vec3 amount{0.1f};
    /// Swings of a punch, changes of direction of a shake.
    int32_t vibrato = 10;
    /// How far a punch swings past its start on the way back, 0..1.
    float elasticity = 1.0f;
    /// Flash and text colour.
    Color color = Color::white();
    /// Flashed material property; empty for the main colour.
    std::string property;
    bool active = true;
    std::string templateName;
    std::string sound;
    /// Sound gain, 0..1; scaled by intensity.
    float gain = 1.0f;
    std::string text;
    /// Text height, or particle edge, in world units.
    float size = 1.0f;
    /// How far a floating text rises, world units; a burst's upward speed, units per second.
    float rise = 1.0f;
    /// Offset of a spawned template, text or burst from the play position, world units.
    Vec3 offset{0.0f};
    /// Particles of a burst.
    int32_t count = 8;

    void visitFields(FieldVisitor& v);
};

}  // namespace platform
