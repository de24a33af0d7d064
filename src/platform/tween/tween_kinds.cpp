// The tween kinds: creating each one and taking its start value.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/renderer.hpp"
#include "platform/scene/object.hpp"
#include "platform/tween/tween_curves.hpp"
#include "platform/tween/tween_system.hpp"

namespace platform {

using namespace tween_curves;

// Creates tween records and, when a tween starts, captures the value it runs from. The factories
// store only a goal, an axis mask and parameters for the kind; begin reads the start value later,
// so a delayed tween leaves from wherever its target is once the delay ends. Creation goes through
// create, which appends to dense_, so dense_.back() is the new record only until another tween is
// added. Property names and value callbacks live in extras_, indexed by slot. The system calls
// begin before the first apply, and kStarted keeps it from running again.
TweenHandle TweenSystem::nodeTween(Kind kind, Object& target, const Vec4& to, uint8_t axes,
                                   float duration) {
    TweenHandle h = create(kind, Ref<Object>(target).base(), &target, duration);
    Tween& t = dense_.back();
    t.to = to;
    t.axes = axes;
    return h;
}

TweenHandle TweenSystem::rendererTween(Kind kind, Renderer& target, const Vec4& to, float duration,
                                       std::string_view property) {
    // The pointer is stored as void*, so casting to Component first settles which address is kept.
    TweenHandle h =
        create(kind, Ref<Renderer>(target).base(), static_cast<Component*>(&target), duration);
    dense_.back().to = to;
    // An empty name needs no write: releaseSlot clears the string before a slot is reused.
    if (!property.empty()) extras_[h.slot_].property.assign(property);
    return h;
}

// --- node tweens ---------------------------------------------------------------------------

TweenHandle TweenSystem::move(Object& o, const Vec3& to, float d) {
    return nodeTween(Kind::Move, o, Vec4(to, 0.0f), 7, d);
}
// The mask has one bit per axis: 1 for x, 2 for y, 4 for z. The zeros in the other components are
// fillers, not goals.
TweenHandle TweenSystem::moveX(Object& o, float to, float d) {
    return nodeTween(Kind::Move, o, Vec4(to, 0, 0, 0), 1, d);
}
TweenHandle TweenSystem::moveY(Object& o, float to, float d) {
    return nodeTween(Kind::Move, o, Vec4(0, to, 0, 0), 2, d);
}
TweenHandle TweenSystem::moveZ(Object& o, float to, float d) {
    return nodeTween(Kind::Move, o, Vec4(0, 0, to, 0), 4, d);
}
TweenHandle TweenSystem::moveLocal(Object& o, const Vec3& to, float d) {
    return nodeTween(Kind::MoveLocal, o, Vec4(to, 0.0f), 7, d);
}
TweenHandle TweenSystem::moveLocalX(Object& o, float to, float d) {
    return nodeTween(Kind::MoveLocal, o, Vec4(to, 0, 0, 0), 1, d);
}
TweenHandle TweenSystem::moveLocalY(Object& o, float to, float d) {
    return nodeTween(Kind::MoveLocal, o, Vec4(0, to, 0, 0), 2, d);
}
TweenHandle TweenSystem::moveLocalZ(Object& o, float to, float d) {
    return nodeTween(Kind::MoveLocal, o, Vec4(0, 0, to, 0), 4, d);
}
TweenHandle TweenSystem::scale(Object& o, const Vec3& to, float d) {
    return nodeTween(Kind::Scale, o, Vec4(to, 0.0f), 7, d);
}
// The goal is a quaternion in all four components, so a relative rotation is composed by
// multiplication in begin rather than added.
TweenHandle TweenSystem::rotate(Object& o, const Quat& to, float d) {
    return nodeTween(Kind::Rotate, o, toVec4(to), 7, d);
}
TweenHandle TweenSystem::rotateLocal(Object& o, const Quat& to, float d) {
    return nodeTween(Kind::RotateLocal, o, toVec4(to), 7, d);
}
TweenHandle TweenSystem::rotateBy(Object& o, const Vec3& euler, float d) {
    // An axis without a turn never turns at any progress (the eased progress is finite).
    const auto turns = [&](int k) { return euler[k] != 0.0f ? 1 << k : 0; };
    // The goal stays as Euler angles while the start is a quaternion. For (0, 90, 0) the mask is 0
    // | 2 | 0 = 2; for a zero turn it is 0.
    return nodeTween(Kind::RotateBy, o, Vec4(euler, 0.0f),
                     static_cast<uint8_t>(turns(0) | turns(1) | turns(2)), d);
}
TweenHandle TweenSystem::jump(Object& o, const Vec3& end, float power, int numJumps, float d) {
    TweenHandle h = nodeTween(Kind::Jump, o, Vec4(end, 0.0f), 7, d);
    // Power goes in x and the jump count in y. A count of 0 or -3 becomes 1, so there is at least
    // one jump.
    dense_.back().param = Vec4(power, static_cast<float>(std::max(1, numJumps)), 0, 0);
    return h;
}
TweenHandle TweenSystem::jumpLocal(Object& o, const Vec3& end, float power, int numJumps, float d) {
    TweenHandle h = nodeTween(Kind::JumpLocal, o, Vec4(end, 0.0f), 7, d);
    dense_.back().param = Vec4(power, static_cast<float>(std::max(1, numJumps)), 0, 0);
    return h;
}
TweenHandle TweenSystem::punchPosition(Object& o, const Vec3& punch, float d, int vibrato,
                                       float elasticity) {
    TweenHandle h = nodeTween(Kind::PunchPosition, o, Vec4(punch, 0.0f), 7, d);
    // Unlike the jumps, the count sits in x here, at least 1, and y holds the elasticity limited
    // to 0..1; 1.5 is stored as 1.
    dense_.back().param =
        Vec4(static_cast<float>(std::max(1, vibrato)), std::clamp(elasticity, 0.0f, 1.0f), 0, 0);
    return h;
}
TweenHandle TweenSystem::punchScale(Object& o, const Vec3& punch, float d, int vibrato,
                                    float elasticity) {
    TweenHandle h = punchPosition(o, punch, d, vibrato, elasticity);
    // Changing the kind afterwards works because the tween has not started: begin picks what to
    // read by the final kind, here the local scale. The target index does not depend on the kind.
    dense_.back().kind = Kind::PunchScale;
    return h;
}
TweenHandle TweenSystem::punchRotation(Object& o, const Vec3& punch, float d, int vibrato,
                                       float elasticity) {
    TweenHandle h = punchPosition(o, punch, d, vibrato, elasticity);
    dense_.back().kind = Kind::PunchRotation;
    return h;
}
TweenHandle TweenSystem::shakePosition(Object& o, const Vec3& strength, float d, int vibrato) {
    TweenHandle h = nodeTween(Kind::ShakePosition, o, Vec4(strength, 0.0f), 7, d);
    // One seed is shared by the whole system and stepped per shake, shakeRotation included, so a
    // shake's seed depends on how many were created before it. The unsigned arithmetic wraps by
    // definition.
    shakeSeed_ = shakeSeed_ * 1664525u + 1013904223u;
    // This must come before the copy below, as it sets y to 0. Converting the seed to float
    // instead would round many values above 2^24.
    dense_.back().param = Vec4(static_cast<float>(std::max(1, vibrato)), 0, 0, 0);
    // The seed rides in the record bit for bit.
    std::memcpy(&dense_.back().param.y, &shakeSeed_, sizeof(float));
    return h;
}
TweenHandle TweenSystem::shakeRotation(Object& o, const Vec3& strength, float d, int vibrato) {
    TweenHandle h = shakePosition(o, strength, d, vibrato);
    dense_.back().kind = Kind::ShakeRotation;
    return h;
}

// --- material tweens -----------------------------------------------------------------------

TweenHandle TweenSystem::color(Renderer& r, const Color& to, float d) {
    return rendererTween(Kind::MainColor, r, toVec4(to), d);
}
TweenHandle TweenSystem::materialColor(Renderer& r, std::string_view property, const Color& to,
                                       float d) {
    // The main colour takes the MainColor kind, which reads the material's color member directly
    // and needs no property name in extras_.
    if (property.empty() || property == "_BaseColor") return color(r, to, d);
    return rendererTween(Kind::MaterialColor, r, toVec4(to), d, property);
}
TweenHandle TweenSystem::materialFloat(Renderer& r, std::string_view property, float to, float d) {
    return rendererTween(Kind::MaterialFloat, r, Vec4(to, 0, 0, 0), d, property);
}
TweenHandle TweenSystem::fade(Renderer& r, float alpha, float d) {
    // The alpha travels in x, so begin must put the starting alpha in x too.
    return rendererTween(Kind::Fade, r, Vec4(alpha, 0, 0, 0), d);
}

// --- value tweens --------------------------------------------------------------------------

TweenHandle TweenSystem::value(std::function<float()> get, std::function<void(float)> set, float to,
                               float d, RefBase owner) {
    // There is no object to prefetch. With an empty owner the tween is not linked to a target and
    // always counts as alive, so killTarget cannot reach it; with an owner it dies when the owner
    // does.
    TweenHandle h = create(Kind::Value, owner, nullptr, d);
    dense_.back().to = Vec4(to, 0, 0, 0);
    Extras& x = extras_[h.slot_];
    // The typed callbacks are wrapped to speak Vec4, so one Value kind serves all four overloads.
    // A missing getter starts from 0 and a missing setter does nothing.
    x.get = [g = std::move(get)] { return Vec4(g ? g() : 0.0f, 0, 0, 0); };
    x.set = [s = std::move(set)](const Vec4& v) {
        if (s) s(v.x);
    };
    return h;
}
TweenHandle TweenSystem::value(std::function<Vec2()> get, std::function<void(const Vec2&)> set,
                               const Vec2& to, float d, RefBase owner) {
    TweenHandle h = create(Kind::Value, owner, nullptr, d);
    dense_.back().to = Vec4(to, 0, 0);
    Extras& x = extras_[h.slot_];
    x.get = [g = std::move(get)] { return Vec4(g ? g() : Vec2(0.0f), 0, 0); };
    x.set = [s = std::move(set)](const Vec4& v) {
        if (s) s(Vec2(v));
    };
    return h;
}
TweenHandle TweenSystem::value(std::function<Vec3()> get, std::function<void(const Vec3&)> set,
                               const Vec3& to, float d, RefBase owner) {
    TweenHandle h = create(Kind::Value, owner, nullptr, d);
    dense_.back().to = Vec4(to, 0);
    Extras& x = extras_[h.slot_];
    x.get = [g = std::move(get)] { return Vec4(g ? g() : Vec3(0.0f), 0); };
    x.set = [s = std::move(set)](const Vec4& v) {
        if (s) s(Vec3(v));
    };
    return h;
}
TweenHandle TweenSystem::value(std::function<Color()> get, std::function<void(const Color&)> set,
                               const Color& to, float d, RefBase owner) {
    TweenHandle h = create(Kind::Value, owner, nullptr, d);
    dense_.back().to = toVec4(to);
    Extras& x = extras_[h.slot_];
    // Without a getter a colour starts from white, where the numeric overloads start from zero.
    x.get = [g = std::move(get)] { return toVec4(g ? g() : Color::white()); };
    x.set = [s = std::move(set)](const Vec4& v) {
        if (s) s(toColor(v));
    };
    return h;
}

// --- values --------------------------------------------------------------------------------

void TweenSystem::begin(size_t i) {
    if (dense_[i].kind == Kind::Value) {
        // The getter is user code: read it before holding a reference into the array.
        std::function<Vec4()>& get = extras_[dense_[i].slot].get;
        Vec4 v = get ? get() : Vec4(0.0f);
        Tween& t = dense_[i];
        // The getter may have killed this tween. Setting the flag with |= keeps kDead, which step
        // and finish test after begin returns.
        t.flags |= kStarted;
        t.from = v;
        if (t.flags & kRelative) t.to += v;
        return;
    }
    Tween& t = dense_[i];
    t.flags |= kStarted;
    const bool rel = t.flags & kRelative;
    // Turns a relative goal into an absolute one, once. A relative moveX by 3 from (2, 7, 1) turns
    // (3, 0, 0) into (5, 7, 1).
    auto absolute = [&](const Vec4& start) {
        t.from = start;
        if (rel) t.to += start;
    };
    // The target is dereferenced below without a check, so callers must test that it is alive
    // first, as step and kill do.
    const RefBase ref = t.target();
    switch (t.kind) {
        case Kind::Move:
        case Kind::Jump:
            absolute(Vec4(ref.object()->node().position(), 0.0f));
            break;
        case Kind::MoveLocal:
        case Kind::JumpLocal:
            absolute(Vec4(ref.object()->node().localPosition(), 0.0f));
            break;
        case Kind::Scale:
            absolute(Vec4(ref.object()->node().localScale(), 0.0f));
            break;
        case Kind::Rotate: {
            Quat q = ref.object()->node().rotation();
            t.from = toVec4(q);
            // Adding quaternion components would not compose rotations. The order matters too,
            // since the product does not commute: the start stands on the left.
            if (rel) t.to = toVec4(q * toQuat(t.to));
            break;
        }
        case Kind::RotateLocal: {
            Quat q = ref.object()->node().localRotation();
            t.from = toVec4(q);
            if (rel) t.to = toVec4(q * toQuat(t.to));
            break;
        }
        // The goal is already a turn from the start, so the relative flag is not consulted.
        case Kind::RotateBy:
            t.from = toVec4(ref.object()->node().localRotation());
            break;
        // For punches and shakes the goal is a strength, so it must not go through absolute: a
        // punch of (0, 1, 0) at (10, 0, 0) would become (10, 1, 0).
        case Kind::PunchPosition:
        case Kind::ShakePosition:
            t.from = Vec4(ref.object()->node().localPosition(), 0.0f);
            break;
        case Kind::PunchScale:
            t.from = Vec4(ref.object()->node().localScale(), 0.0f);
            break;
        case Kind::PunchRotation:
        case Kind::ShakeRotation:
            t.from = toVec4(ref.object()->node().localRotation());
            break;
        // The downcasts from here on rely on the material kinds being created only through
        // rendererTween, which takes a Renderer.
        case Kind::MainColor:
            absolute(toVec4(static_cast<Renderer*>(ref.component())->material().color));
            break;
        case Kind::MaterialColor:
            // The name is looked up by slot, not by i: advance moves records down in dense_, while
            // the slot stays the same.
            absolute(toVec4(static_cast<Renderer*>(ref.component())
                                ->material()
                                .getColor(extras_[t.slot].property, Color::white())));
            break;
        case Kind::MaterialFloat:
            absolute(Vec4(static_cast<Renderer*>(ref.component())
                              ->material()
                              .getFloat(extras_[t.slot].property, 0.0f),
                          0, 0, 0));
            break;
        case Kind::Fade:
            // Only x is used, matching the goal set by fade. A relative fade of -0.25 from alpha
            // 0.75 ends at 0.5.
            absolute(Vec4(static_cast<Renderer*>(ref.component())->material().color.a, 0, 0, 0));
            break;
        // Not reached, since value tweens return at the top.
        case Kind::Value:
            break;
    }
}
}  // namespace platform
