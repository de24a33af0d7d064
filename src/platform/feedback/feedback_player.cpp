/*
 * Runs a list of timed effects against the engine's tweens, scene and audio. Every way of playing
 * goes through begin, which stores the play's position, intensity and text, resets the clock and
 * calls runDue; update then advances the clock and calls runDue again. runDue hands each step
 * whose delay has passed to run, once per play, and ends the play when nothing is pending and the
 * longest step is over. Tween handles outlive a play, so that the next one can complete them
 * before starting its own.
 */
#include "platform/feedback/feedback_player.hpp"

#include "platform/debug/alloc_tally.hpp"

#include <algorithm>
#include <random>

#include "platform/animation/particle_motion.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/virtual_camera.hpp"
#include "platform/ui/ui_graphic.hpp"

#include "platform/engine/engine.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/text_label.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"

namespace platform {

void FeedbackPlayer::play() {
    playAt(node().position(), 1.0f);
}

void FeedbackPlayer::playAt(const Vec3& worldPosition, float intensity) {
    // The empty text replaces that of an earlier playText, so an old value is not shown again.
    begin(worldPosition, intensity, {}, Color::white());
}

void FeedbackPlayer::playText(const std::string& text, const Color& color) {
    begin(node().position(), 1.0f, text, color);
}

void FeedbackPlayer::begin(const Vec3& worldPosition, float intensity, std::string text,
                           const Color& color) {
    // A disabled player ignores the call completely: the stored state and the play count stay as
    // they were.
    if (!isActiveAndEnabled()) return;
    text_ = std::move(text);
    textColor_ = color;
    position_ = worldPosition;
    intensity_ = intensity;
    elapsed_ = 0.0f;
    endTime_ = 0.0f;
    // The end is the latest finish, not the sum: a step of 0.2 s at delay 0 and one of 0.3 s at
    // delay 0.5 give 0.8. Negative delays and durations count as zero.
    for (const FeedbackStep& s : steps)
        endTime_ = std::max(endTime_, std::max(0.0f, s.delay) + std::max(0.0f, s.duration));
    done_.assign(steps.size(), 0);
    // Resized rather than cleared, because run needs the handles of the previous play to complete
    // its tweens.
    tweens_.resize(steps.size());
    setPlaying(true);
    ++playCount_;
    runDue();
}

void FeedbackPlayer::stop() {
    setPlaying(false);
    // Clearing the flags leaves runDue nothing to loop over. The tween handles are kept for the
    // next play.
    done_.clear();
}

void FeedbackPlayer::update() {
    if (!playing_) return;
    elapsed_ += engine().time().deltaTime;
    runDue();
}

void FeedbackPlayer::runDue() {
    // A step may destroy this player's object or play the player again: re-check each time.
    Ref<FeedbackPlayer> self(this);
    bool pending = false;
    for (size_t i = 0; i < done_.size() && i < steps.size(); ++i) {
        if (done_[i]) continue;
        // Steps need not be sorted by delay: a later entry may be due before this one, so the loop
        // goes on.
        if (steps[i].delay > elapsed_) {
            pending = true;
            continue;
        }
        // Marked before running, since the step may replay or stop the player; marking afterwards
        // would write into the new play's flags or a cleared list.
        done_[i] = 1;
        uint32_t play = playCount_;
        run(i);
        // After a replay the nested begin has already run its own due steps, and after a stop or a
        // change of the list the index no longer fits, so this pass gives up. The first test comes
        // first because the others read members of a player that may be gone.
        if (!self || !playing_ || playCount_ != play || done_.size() != steps.size()) return;
    }
    // With no delays and no durations this already holds inside the call to play, so the play ends
    // before it returns.
    if (!pending && elapsed_ >= endTime_) setPlaying(false);
}

Object& FeedbackPlayer::targetOf(const FeedbackStep& step) const {
    Object* o = step.target.get();
    return o ? *o : object();
}

void FeedbackPlayer::run(size_t index) {
    const FeedbackStep& s = steps[index];
    Engine& e = engine();
    TweenSystem& tw = e.tweens();
    // The previous play's tween of this step returns its target to rest before a new one
    // starts from there.
    TweenHandle& last = tweens_[index];
    switch (s.kind) {
        case FeedbackKind::PunchPosition:
        case FeedbackKind::PunchScale:
        case FeedbackKind::PunchRotation:
        case FeedbackKind::ShakePosition:
        case FeedbackKind::ShakeRotation: {
            // Completing comes before the new tween reads its start value; otherwise a hit in
            // mid-punch would take the displaced pose as rest.
            tw.kill(last, true);
            Object& t = targetOf(s);
            Vec3 a = s.amount * intensity_;
            switch (s.kind) {
                case FeedbackKind::PunchPosition:
                    last = tw.punchPosition(t, a, s.duration, s.vibrato, s.elasticity);
                    break;
                case FeedbackKind::PunchScale:
                    last = tw.punchScale(t, a, s.duration, s.vibrato, s.elasticity);
                    break;
                case FeedbackKind::PunchRotation:
                    last = tw.punchRotation(t, a, s.duration, s.vibrato, s.elasticity);
                    break;
                case FeedbackKind::ShakePosition:
                    last = tw.shakePosition(t, a, s.duration, s.vibrato);
                    break;
                default:
                    last = tw.shakeRotation(t, a, s.duration, s.vibrato);
                    break;
            }
            last.ease(Ease::Linear);
            break;
        }
        case FeedbackKind::FlashColor: {
            tw.kill(last, true);
            Renderer* r = s.renderer.get();
            // The fallback is the player's own object; the step's target is not consulted for this
            // kind.
            if (!r) r = getComponent<Renderer>();
            if (!r) {
                e.log().warningf("feedback '{}' step {}: no renderer to flash", object().name(),
                                 index);
                break;
            }
            // Two yoyo loops of half the duration make one trip there and back: 0.2 s becomes 0.1
            // s towards the colour and 0.1 s back.
            last = tw.materialColor(*r, s.property, s.color, s.duration * 0.5f)
                       .loops(2, LoopType::Yoyo)
                       .ease(Ease::Linear);
            break;
        }
        case FeedbackKind::SetActive:
            targetOf(s).setActive(s.active);
            break;
        case FeedbackKind::Destroy:
            scene().destroy(targetOf(s));
            break;
        case FeedbackKind::SpawnTemplate: {
            Object* t = e.templates().find(s.templateName);
            if (!t) {
                e.log().warningf("feedback '{}' step {}: no template '{}'", object().name(), index,
                                 s.templateName);
                break;
            }
            // The copy takes the template's own rotation, not the player's.
            Object& o = scene().instantiate(*t, position_ + s.offset, t->node().localRotation());
            if (s.duration > 0.0f) scene().destroy(o, s.duration);
            break;
        }
        case FeedbackKind::PlaySound:
            e.audio().playSound(s.sound, s.gain * intensity_);
            break;
        case FeedbackKind::Haptic:
            e.audio().pulseHaptics(s.duration);
            break;
        case FeedbackKind::FloatingText: {
            Object& o = scene().createObject("FloatingText");
            Vec3 start = position_ + s.offset;
            o.node().setPosition(start);
            TextLabel& label = o.addComponent<TextLabel>();
            // Text and colour are chosen together: a step with its own text uses its own colour,
            // and one without takes both from playText.
            label.text = s.text.empty() ? text_ : s.text;
            label.color = s.text.empty() ? textColor_ : s.color;
            label.size = s.size;
            label.keepOnScreen = true;  // a number by the screen's edge still reads whole
            Ref<TextLabel> ref(label);
            tw.moveY(o, start.y + s.rise, s.duration);
            // Fades from the alpha the label has to zero, over the same time as the rise and the
            // delayed destruction below.
            tw.value([ref] { return ref->color.a; }, [ref](float a) { ref->color.a = a; }, 0.0f,
                     s.duration, ref.base())
                .ease(Ease::InQuad);
            scene().destroy(o, s.duration);
            break;
        }
        case FeedbackKind::Particles:
            burst(s, index);
            break;
        case FeedbackKind::FlashGraphic: {
            // Must precede reading the colour below: a flash cut short would otherwise leave a
            // half-faded colour to be saved as rest.
            tw.kill(last, true);
            Object& t = targetOf(s);
            UIGraphic* g = t.getComponent<UIGraphic>();
            if (!g) {
                e.log().warningf("feedback '{}' step {}: '{}' has no UI graphic to flash",
                                 object().name(), index, t.name());
                break;
            }
            const Color rest = g->color;
            const Color peak = s.color;
            g->color = peak;
            Ref<UIGraphic> ref(*g);
            // The tween drives a plain 0 to 1 factor, where 0 is the flash colour and 1 the saved
            // one. The graphic is checked on each call because it may be destroyed during the
            // fade.
            last = tw.value([] { return 0.0f; },
                            [ref, rest, peak](float k) {
                                if (ref) ref->color = lerp(peak, rest, k);
                            },
                            1.0f, s.duration, ref.base())
                       .ease(Ease::OutQuad);
            break;
        }
        case FeedbackKind::ShakeCamera: {
            Camera* camera = Camera::main(scene());
            // Without a main camera, or a brain on its object, the step does nothing and logs
            // nothing.
            if (CameraBrain* brain = camera ? camera->getComponent<CameraBrain>() : nullptr)
                brain->shake(s.amount * intensity_, s.duration);
            break;
        }
    }
}

void FeedbackPlayer::burst(const FeedbackStep& s, size_t index) {
    // Its own generator, so effects never move the game's seeded random sequence.
    std::minstd_rand rng(static_cast<uint32_t>(playCount_ * 2654435761u + index * 40503u + 1u));
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const Vec3 at = position_ + s.offset;
    for (int32_t i = 0; i < s.count; ++i) {
        const CreationSpan span;  // a particle is an object made for the effect
        Object& o = scene().createObject("Particle");
        o.node().setLocal(at, fromEuler({unit(rng) * 180.0f, unit(rng) * 180.0f, 0.0f}),
                          Vec3(s.size));
        auto& r = o.addComponent<MeshRenderer>();
        r.mesh.kind = MeshKind::Cube;
        r.material().color = s.color;
        auto& m = o.addComponent<ParticleMotion>();
        // Intensity scales the spread but not the lift. The lift factor runs from 0.6 - 0.4 = 0.2
        // to 0.6 + 0.4 = 1.0, so a rise of 2 gives 0.4 to 2 units per second upwards.
        m.velocity = Vec3{unit(rng), unit(rng), unit(rng)} * s.amount * intensity_ +
                     Vec3{0.0f, s.rise * (0.6f + 0.4f * unit(rng)), 0.0f};
        m.spin = Vec3{unit(rng), unit(rng), unit(rng)} * 540.0f;
        m.lifetime = s.duration;
        scene().destroy(o, s.duration);
    }
}

}  // namespace platform
