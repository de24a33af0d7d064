/*
 * Drives timed changes of object transforms, renderer materials and user values. A tween is a
 * record in the packed array dense_, reached through a stable slot; extras_ holds its callbacks
 * and property name under that slot, and byTarget_ leads to the chain of tweens on one target. The
 * factory methods go through create, begin reads the start value once any delay is over, and
 * advance eases the records and writes them with apply. Ending has two stages: markDead unlinks a
 * tween and makes its handles stale at once, while advance or clear frees the slot later.
 */
#include "platform/tween/tween_system.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/engine.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/object.hpp"

namespace platform {

namespace {

// A frame that lands within this many seconds of an end counts as reaching it, so that
// durations which are sums of frame times do not need one more frame for rounding.
constexpr float kEndSlack = 1e-5f;

// Steps a slot's generation and skips 0 on overflow, since find rejects 0: 4294967295 is followed
// by 1.
uint32_t nextGeneration(uint32_t g) {
    return g + 1 == 0 ? 1 : g + 1;
}

Vec4 toVec4(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// The Quat constructor takes w first, while the Vec4 form keeps it last.
Quat toQuat(const Vec4& v) {
    return Quat(v.w, v.x, v.y, v.z);
}
Vec4 toVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
Color toColor(const Vec4& v) {
    return {v.x, v.y, v.z, v.w};
}

/// floor() of a value that is never negative, by truncation (the same value, without the
/// rounding-mode dance floor() does on plain SSE2). Values past 2^23 are whole already.
[[gnu::always_inline]] inline float floorNonNegative(float x) {
    // The limit also keeps the cast within int32_t; a NaN fails the comparison and comes back
    // unchanged.
    return x < 8388608.0f ? static_cast<float>(static_cast<int32_t>(x)) : x;
}
/// The same for doubles (whole past 2^52).
inline double floorNonNegative(double x) {
    return x < 4503599627370496.0 ? static_cast<double>(static_cast<int64_t>(x)) : x;
}

/// Punch curve at eased progress e: `vibrato` half swings, swing k reaching 1 - k/vibrato of
/// the punch, every other swing on the far side scaled by the elasticity.
[[gnu::always_inline]] inline float punchCurve(float e, float vibrato, float elasticity) {
    if (e <= 0.0f || e >= 1.0f) return 0.0f;
    float x = e * vibrato;  // e is inside 0..1 here and vibrato at least 1
    // With vibrato 4 and e 0.375, x is 1.5: halfway through swing 1, whose amplitude is 0.75. The
    // sine term is 1 there, and since the swing is odd the result is -0.75 times the elasticity.
    float k = floorNonNegative(x);
    float amplitude = 1.0f - k / vibrato;
    // A half sine wave by a rational approximation (within 0.2 %, exact at 0, 1/2 and 1):
    // no trigonometry in the per-frame path.
    float p = x - k;
    float q = p * (1.0f - p);
    float s = 16.0f * q / (5.0f - 4.0f * q) * amplitude;
    return (static_cast<int>(k) & 1) ? -s * elasticity : s;
}

/// A repeatable pseudo-random number in -1..1 for (seed, vertex, axis).
float hashUnit(uint32_t seed, uint32_t k, uint32_t axis) {
    // Different odd multipliers keep vertex and axis apart before the shift and multiply rounds
    // mix them. No state is kept, so the same arguments give the same number. The final division
    // maps the 32-bit range to 0..2.
    uint32_t h = seed ^ (k * 0x85ebca6bu) ^ (axis * 0xc2b2ae35u);
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return static_cast<float>(h) / 2147483647.5f - 1.0f;
}

/// Shake offset at eased progress e: random vertices, amplitude falling linearly to 0, zero
/// at both ends, straight lines between vertices.
Vec3 shakeCurve(float e, float vibrato, uint32_t seed, const Vec3& strength) {
    if (e <= 0.0f || e >= 1.0f) return Vec3(0.0f);
    float x = e * vibrato;
    auto k = static_cast<uint32_t>(x);
    float f = x - static_cast<float>(k);
    auto vertex = [&](uint32_t i) {
        // Vertex 0 and those from vibrato on are zero, so the path leaves from the start value and
        // returns to it. With vibrato 4 and e 0.375 the offset is halfway between vertex 1, scaled
        // by 0.75, and vertex 2, scaled by 0.5.
        if (i == 0 || static_cast<float>(i) >= vibrato) return Vec3(0.0f);
        float a = 1.0f - static_cast<float>(i) / vibrato;
        return Vec3(hashUnit(seed, i, 0), hashUnit(seed, i, 1), hashUnit(seed, i, 2)) * a;
    };
    return glm::mix(vertex(k), vertex(k + 1), f) * strength;
}

/// The target of a tween, resolved inline (the hot path avoids the out-of-line RefBase calls).
struct Target {
    const RefBase& ref;
    Object* object() const { return ref.registry->objects.resolve(ref.id); }
    Component* component() const { return ref.registry->components.resolve(ref.id); }
};

/// fromEuler (Z, then X, then Y) that skips the axes without a turn: one sine and cosine for
/// the usual single-axis spin instead of three.
[[gnu::always_inline]] inline Quat eulerTurn(const Vec3& degrees) {
    // Turns degrees into half the angle in radians, because a quaternion holds the sine and cosine
    // of half the turn: 90 degrees gives 0.785.
    constexpr float kHalfRad = 3.14159265358979f / 360.0f;
    Quat q = identityRotation();
    if (degrees.y != 0.0f) {
        float a = degrees.y * kHalfRad;
        q = Quat(std::cos(a), 0.0f, std::sin(a), 0.0f);
    }
    if (degrees.x != 0.0f) {
        float a = degrees.x * kHalfRad;
        q = q * Quat(std::cos(a), std::sin(a), 0.0f, 0.0f);
    }
    if (degrees.z != 0.0f) {
        float a = degrees.z * kHalfRad;
        q = q * Quat(std::cos(a), 0.0f, 0.0f, std::sin(a));
    }
    return q;
}

/// Node::setPosition without its call for the usual root node (same result).
inline void setWorldPosition(Object* o, const Vec3& p) {
    // Without a parent, local and world position are the same.
    if (o->parent() == nullptr) {
        o->node().writeLocalPosition(p);
    } else {
        o->node().setPosition(p);
    }
}

// Bits 0, 1 and 2 of `axes` select x, y and z. Unselected axes keep their current value, so
// separate tweens can drive them at the same time. With axes 1, from.x 2, to.x 6 and e 0.5, x
// becomes 4 while y and z stay.
Vec3 mixAxes(const Vec3& current, const Vec4& from, const Vec4& to, float e, uint8_t axes) {
    Vec3 p = current;
    for (int k = 0; k < 3; ++k)
        if (axes & (1 << k)) p[k] = from[k] + (to[k] - from[k]) * e;
    return p;
}

}  // namespace

// --- handle ------------------------------------------------------------------------------

TweenHandle TweenHandle::ease(Ease e) const {
    // The handle methods forward to the system, which looks the tween up again by slot and
    // generation. A handle without a system, or one whose tween has ended, therefore does nothing,
    // and the setters still return it so that a chain of calls can go on.
    if (system_) system_->setEase(*this, e);
    return *this;
}
TweenHandle TweenHandle::delay(float seconds) const {
    if (system_) system_->setDelay(*this, seconds);
    return *this;
}
TweenHandle TweenHandle::loops(int count, LoopType type) const {
    if (system_) system_->setLoops(*this, count, type);
    return *this;
}
TweenHandle TweenHandle::onComplete(std::function<void()> callback) const {
    if (system_) system_->setOnComplete(*this, std::move(callback));
    return *this;
}
TweenHandle TweenHandle::relative(bool on) const {
    if (system_) system_->setRelative(*this, on);
    return *this;
}
TweenHandle TweenHandle::unscaled(bool on) const {
    if (system_) system_->setUnscaled(*this, on);
    return *this;
}
// True during the delay as well; false from the moment the tween is marked dead, which is before
// its completion callback runs.
bool TweenHandle::isRunning() const {
    return system_ && system_->isRunning(*this);
}
void TweenHandle::kill(bool complete) const {
    if (system_) system_->kill(*this, complete);
}

// --- system ------------------------------------------------------------------------------

// Room for a busy scene's tweens from the start, so that the first moments busier than any
// before do not regrow the lists in the middle of play.
TweenSystem::TweenSystem(Engine& engine) : engine_(engine) {
    dense_.reserve(kRoomAtStart);
    slots_.reserve(kRoomAtStart);
    // Resized rather than reserved: the entries are built now, and create adds more just when
    // slots_ outgrows them.
    extras_.resize(kRoomAtStart);
    freeSlots_.reserve(kRoomAtStart);
    scratch_.reserve(kRoomAtStart);
    byTarget_.reserve(kRoomAtStart);
}
TweenSystem::~TweenSystem() = default;

// Takes a free slot or adds one, then appends the record at the end of dense_. The factory methods
// rely on that position: they fill in the rest through dense_.back() right after this call, before
// anything else can add a tween. The start value is not read here but in begin.
TweenHandle TweenSystem::create(Kind kind, const RefBase& target, void* object, float duration) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
        if (extras_.size() < slots_.size()) extras_.emplace_back();
    }
    Slot& s = slots_[slot];
    // The generation moves on here and again in markDead. A new slot serves its first tween as 1,
    // becomes 2 when that one dies and 3 for the next, so an old handle cannot match a later tween
    // in the same slot.
    s.generation = nextGeneration(s.generation);
    s.dense = static_cast<uint32_t>(dense_.size());

    // Elapsed time, delay and finished loops depend on this zeroing; they are not set below.
    Tween& t = dense_.emplace_back();  // zeroed in place: no record copied through the stack
    t.registry = target.registry;
    t.id = target.id;
    t.toComponent = target.toComponent;
    t.object = object;
    t.slot = slot;
    t.kind = kind;
    t.ease = kDefaultEase;
    t.loopType = LoopType::Restart;
    t.flags = 0;
    t.axes = 7;
    // NaN, infinite and negative durations become 0, which wrap treats as being at the end
    // already.
    t.duration = std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
    t.loops = 1;
    // A value tween without an owner has an empty id and stays out of the index, so killTarget
    // does not reach it.
    if (!target.id.empty()) link(slot, keyOf(target));
    ++running_;
    return {this, slot, s.generation};
}

// Returns null for a handle of another system, an unknown slot or an older generation. The pointer
// goes straight into dense_ and holds until that array grows or is compacted, so don't keep it
// across user code.
TweenSystem::Tween* TweenSystem::find(const TweenHandle& h) {
    if (h.system_ != this || h.slot_ >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.slot_];
    if (s.generation != h.generation_ || h.generation_ == 0) return nullptr;
    return &dense_[s.dense];
}

const TweenSystem::Tween* TweenSystem::find(const TweenHandle& h) const {
    return const_cast<TweenSystem*>(this)->find(h);
}

TweenHandle TweenSystem::nodeTween(Kind kind, Object& target, const Vec4& to, uint8_t axes,
                                   float duration) {
    // Both the reference and the raw pointer are stored: the reference answers whether the target
    // still lives, and apply then writes through the pointer without another lookup.
    TweenHandle h = create(kind, Ref<Object>(target).base(), &target, duration);
    Tween& t = dense_.back();
    t.to = to;
    t.axes = axes;
    return h;
}

TweenHandle TweenSystem::rendererTween(Kind kind, Renderer& target, const Vec4& to, float duration,
                                       std::string_view property) {
    // The cast to Component* matters: the pointer is stored as void*, and apply reads it back as
    // Component* before casting to Renderer. Storing the Renderer* itself could give a different
    // address.
    TweenHandle h =
        create(kind, Ref<Renderer>(target).base(), static_cast<Component*>(&target), duration);
    dense_.back().to = to;
    // The name is kept in extras_ under the slot, so it stays in place when the record moves
    // within dense_.
    if (!property.empty()) extras_[h.slot_].property.assign(property);
    return h;
}

// --- node tweens ---------------------------------------------------------------------------

TweenHandle TweenSystem::move(Object& o, const Vec3& to, float d) {
    return nodeTween(Kind::Move, o, Vec4(to, 0.0f), 7, d);
}
// The last but one argument is the axis mask: 1, 2 and 4 for x, y and z, 7 for all three. The
// zeros on the other axes are never written to the node.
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
TweenHandle TweenSystem::rotate(Object& o, const Quat& to, float d) {
    return nodeTween(Kind::Rotate, o, toVec4(to), 7, d);
}
TweenHandle TweenSystem::rotateLocal(Object& o, const Quat& to, float d) {
    return nodeTween(Kind::RotateLocal, o, toVec4(to), 7, d);
}
TweenHandle TweenSystem::rotateBy(Object& o, const Vec3& euler, float d) {
    return nodeTween(Kind::RotateBy, o, Vec4(euler, 0.0f), 7, d);
}
TweenHandle TweenSystem::jump(Object& o, const Vec3& end, float power, int numJumps, float d) {
    TweenHandle h = nodeTween(Kind::Jump, o, Vec4(end, 0.0f), 7, d);
    // param.x is the height of a hop and param.y the number of hops, at least one.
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
    // param.x is the number of half swings, at least 1 because punchCurve divides by it; param.y
    // is the elasticity, held to 0..1.
    dense_.back().param =
        Vec4(static_cast<float>(std::max(1, vibrato)), std::clamp(elasticity, 0.0f, 1.0f), 0, 0);
    return h;
}
TweenHandle TweenSystem::punchScale(Object& o, const Vec3& punch, float d, int vibrato,
                                    float elasticity) {
    // Built as a position punch and then given its own kind. This works because nothing has been
    // read from the node yet; begin picks the start value by the final kind.
    TweenHandle h = punchPosition(o, punch, d, vibrato, elasticity);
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
    // A linear congruential step gives each shake its own seed. From the same starting seed, the
    // same order of shake calls repeats the same paths.
    shakeSeed_ = shakeSeed_ * 1664525u + 1013904223u;
    dense_.back().param = Vec4(static_cast<float>(std::max(1, vibrato)), 0, 0, 0);
    // The seed rides in the record bit for bit.
    std::memcpy(&dense_.back().param.y, &shakeSeed_, sizeof(float));
    return h;
}
TweenHandle TweenSystem::shakeRotation(Object& o, const Vec3& strength, float d, int vibrato) {
    // The strength is in degrees here, since apply passes the offset to eulerTurn.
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
    // The base colour is a field of the material rather than a named property, so both spellings
    // go to the tween that writes that field.
    if (property.empty() || property == "_BaseColor") return color(r, to, d);
    return rendererTween(Kind::MaterialColor, r, toVec4(to), d, property);
}
TweenHandle TweenSystem::materialFloat(Renderer& r, std::string_view property, float to, float d) {
    return rendererTween(Kind::MaterialFloat, r, Vec4(to, 0, 0, 0), d, property);
}
// The alpha travels in x, and apply writes the colour's alpha alone, leaving red, green and blue
// as they are.
TweenHandle TweenSystem::fade(Renderer& r, float alpha, float d) {
    return rendererTween(Kind::Fade, r, Vec4(alpha, 0, 0, 0), d);
}

// --- value tweens --------------------------------------------------------------------------

TweenHandle TweenSystem::value(std::function<float()> get, std::function<void(float)> set, float to,
                               float d, RefBase owner) {
    TweenHandle h = create(Kind::Value, owner, nullptr, d);
    dense_.back().to = Vec4(to, 0, 0, 0);
    // Taken after create, which may have grown extras_.
    Extras& x = extras_[h.slot_];
    // Getter and setter are wrapped to work on Vec4, so that begin and apply need one kind for the
    // four value types. A missing getter starts the tween at 0, and a missing setter drops the
    // value.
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
    // Without a getter a colour starts at white, unlike the other types, which start at zero.
    x.get = [g = std::move(get)] { return toVec4(g ? g() : Color::white()); };
    x.set = [s = std::move(set)](const Vec4& v) {
        if (s) s(toColor(v));
    };
    return h;
}

// --- setters -------------------------------------------------------------------------------

void TweenSystem::setEase(const TweenHandle& h, Ease ease) {
    // May change in mid-flight; the next advance uses the new curve at the same progress, so the
    // value can jump.
    if (Tween* t = find(h)) t->ease = ease;
}
// Ignored once the tween has started. A delay that is not finite becomes 0, and a negative one has
// no effect because step tests for more than 0.
void TweenSystem::setDelay(const TweenHandle& h, float seconds) {
    if (Tween* t = find(h))
        if (!(t->flags & kStarted)) t->delayLeft = std::isfinite(seconds) ? seconds : 0.0f;
}
void TweenSystem::setLoops(const TweenHandle& h, int count, LoopType type) {
    if (Tween* t = find(h)) {
        if (t->loopsDone > 0) return;
        // Any negative count means endless and is stored as -1; a count of 0 becomes 1.
        t->loops = count < 0 ? -1 : std::max(1, count);
        t->loopType = type;
    }
}
void TweenSystem::setOnComplete(const TweenHandle& h, std::function<void()> callback) {
    if (find(h)) extras_[h.slot_].onComplete = std::move(callback);
}
// Has to come before the start, because begin adds the start value to `to` once and for all.
void TweenSystem::setRelative(const TweenHandle& h, bool on) {
    if (Tween* t = find(h))
        if (!(t->flags & kStarted))
            t->flags = on ? (t->flags | kRelative) : (t->flags & ~kRelative);
}
void TweenSystem::setUnscaled(const TweenHandle& h, bool on) {
    // Allowed at any time, since the flag is read anew on each advance to choose the delta.
    if (Tween* t = find(h)) t->flags = on ? (t->flags | kUnscaled) : (t->flags & ~kUnscaled);
}

// --- control -------------------------------------------------------------------------------

bool TweenSystem::isRunning(const TweenHandle& h) const {
    return find(h) != nullptr;
}

// With `complete` and a live target the tween jumps to its end value and its callback runs;
// otherwise it stops where it is, without a callback. A stale handle does nothing.
void TweenSystem::kill(const TweenHandle& h, bool complete) {
    Tween* t = find(h);
    if (!t) return;
    if (complete && targetAlive(t->target())) {
        // Goes by index, not by pointer, because finish runs user code that can move the records.
        finish(slots_[h.slot_].dense);
    } else {
        markDead(*t);
    }
}

int TweenSystem::killTarget(const Object& target, bool complete) {
    return killTarget(Ref<Object>(const_cast<Object&>(target)).base(), complete);
}

int TweenSystem::killTarget(const Component& target, bool complete) {
    return killTarget(Ref<Component>(const_cast<Component&>(target)).base(), complete);
}

int TweenSystem::killTarget(const RefBase& target, bool complete) {
    if (target.id.empty()) return 0;
    const uint32_t* first = byTarget_.find(keyOf(target));
    if (first == nullptr) return 0;
    // Handles first: completion callbacks may add tweens to this target or kill others.
    std::vector<uint32_t> list;
    // The list takes over the buffer of scratch_. A killTarget called from a callback then finds
    // scratch_ empty and fills a list of its own instead of overwriting this one.
    list.swap(scratch_);
    list.clear();
    for (uint32_t s = *first; s != kNone; s = slots_[s].next) {
        list.push_back(s);
        list.push_back(slots_[s].generation);
    }
    int killed = 0;
    // The chain runs newest first; stop oldest first.
    for (size_t i = list.size(); i >= 2; i -= 2) {
        TweenHandle h(this, list[i - 2], list[i - 1]);
        // An earlier callback may have ended this one; it is then not counted.
        if (!isRunning(h)) continue;
        kill(h, complete);
        ++killed;
    }
    list.clear();
    // Keeps the larger of the two buffers for the next call.
    if (scratch_.capacity() < list.capacity()) scratch_.swap(list);
    return killed;
}

// Dead tweens have left the chain already, so the count holds the running ones, including those
// still waiting out a delay.
int TweenSystem::countTarget(const RefBase& target) const {
    const uint32_t* first = byTarget_.find(keyOf(target));
    if (first == nullptr) return 0;
    int n = 0;
    for (uint32_t s = *first; s != kNone; s = slots_[s].next)
        ++n;
    return n;
}

// Ends all tweens without running completion callbacks.
void TweenSystem::clear() {
    // During an advance the array can still hold old copies of records that were moved down or
    // released, hence the test before marking.
    for (size_t i = 0; i < dense_.size(); ++i)
        if (isCurrent(i)) markDead(dense_[i]);
    if (advancing_) return;  // the running advance releases them
    // Records killed earlier but not yet swept still own their slots, so the whole array is
    // released here, not just the tweens marked above.
    for (Tween& t : dense_)
        releaseSlot(t.slot);
    dense_.clear();
    byTarget_.clear();
}

// --- advance -------------------------------------------------------------------------------

void TweenSystem::advance(float scaledDelta) {
    // A callback that calls advance again must not start a second pass over the array being
    // compacted.
    if (advancing_) return;
    advancing_ = true;
    float unscaledDelta = engine_.time().unscaledDeltaTime;
    // Elapsed time must never run backwards: wrap relies on it being at least 0. A bad delta
    // counts as no time passed.
    if (!std::isfinite(scaledDelta) || scaledDelta < 0.0f) scaledDelta = 0.0f;
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0.0f) unscaledDelta = 0.0f;

    // One pass advances the tweens that existed at the start and closes the gaps left by
    // dead ones, keeping creation order. Tweens added by callbacks sit past `n` and only
    // move down. Only the full step runs user code (getters, setters, callbacks), which
    // may grow the array: the loop takes a fresh view of it after one.
    const size_t n = dense_.size();
    Tween* d = dense_.data();
    size_t size = n;
    // `w` is where the next surviving record goes and `r` the one being read. With five tweens and
    // the second dead, the third to fifth move to places 1 to 3 and `w` ends at 4.
    size_t w = 0;
    for (size_t r = 0; r < size; ++r) {
        // Targets sit all over the heap: ask for the one a few tweens ahead while this one
        // is computed, so that its node is in the cache by the time it is written.
        if (r + kPrefetchAhead < n) [[likely]]
            prefetchTarget(d[r + kPrefetchAhead]);
        if (r < n) [[likely]] {
            // Value tweens are left to step because their setter is user code. The other kinds
            // write straight to the target, so the reference `t` and the view `d` stay good
            // through this branch.
            Tween& t = d[r];
            // The usual case inline: a started tween of a live target between its ends.
            if ((t.flags & (kStarted | kDead)) == kStarted && t.kind != Kind::Value && alive(t))
                [[likely]] {
                float dt = (t.flags & kUnscaled) ? unscaledDelta : scaledDelta;
                float elapsed = t.elapsed + dt;
                t.elapsed = elapsed;
                if (elapsed + kEndSlack < t.duration) [[likely]] {
                    float u = elapsed / t.duration;
                    if (t.loopType == LoopType::Yoyo && (t.loopsDone & 1)) u = 1.0f - u;
                    apply(t, u);
                } else {
                    wrap(r);  // may complete and call back
                    d = dense_.data();
                    size = dense_.size();
                }
            } else {
                step(r, scaledDelta, unscaledDelta);
                d = dense_.data();
                size = dense_.size();
            }
        }
        Tween& t = d[r];
        if (t.flags & kDead) [[unlikely]] {
            // The slot is handed back here and not in markDead, so it cannot be reused while its
            // dead record still waits in the array.
            releaseSlot(t.slot);
            continue;
        }
        if (w != r) [[unlikely]] {
            // Handles and target chains name the slot, so after the copy only the slot's index has
            // to follow the record.
            d[w] = t;
            slots_[t.slot].dense = static_cast<uint32_t>(w);
        }
        ++w;
    }
    dense_.resize(w);
    advancing_ = false;
}

// Takes the tweens the fast path leaves out: waiting, not yet started, dead, without a live
// target, or of the value kind. The target is checked before anything is read from it or written
// to it.
inline void TweenSystem::step(size_t i, float scaledDelta, float unscaledDelta) {
    Tween& t = dense_[i];
    if (t.flags & kDead) return;
    if (!targetAlive(t.target())) {
        markDead(t);
        return;
    }
    float dt = (t.flags & kUnscaled) ? unscaledDelta : scaledDelta;
    if (t.delayLeft > 0.0f) {
        // Time beyond the delay goes to the tween itself: with 0.1 s left and a delta of 0.25 s,
        // delayLeft becomes -0.15 and the tween starts with 0.15 s. A rest within kEndSlack counts
        // as over, and max then turns the negative leftover into 0.
        t.delayLeft -= dt;
        if (t.delayLeft > kEndSlack) return;
        dt = std::max(0.0f, -t.delayLeft);
        t.delayLeft = 0.0f;
    }
    // The start value is read now rather than at creation, so a delayed tween sets out from
    // wherever its target is when the delay ends.
    if (!(t.flags & kStarted)) {
        begin(i);
        if (dense_[i].flags & kDead) return;  // a getter killed it
    }
    advanceBy(i, dt);
}

inline void TweenSystem::advanceBy(size_t i, float dt) {
    Tween& t = dense_[i];
    t.elapsed += dt;
    // The same end test as in advance; both hand over to wrap once the current leg is complete.
    if (t.elapsed + kEndSlack >= t.duration) [[unlikely]] {
        wrap(i);
        return;
    }
    float u = t.elapsed / t.duration;
    // Odd legs of a yoyo run backwards. The progress is turned round before easing, so the way
    // back retraces the same values.
    if (t.loopType == LoopType::Yoyo && (t.loopsDone & 1)) u = 1.0f - u;
    apply(t, u);
}

// Handles a tween that has reached the end of a leg: it finishes, or carries the surplus time into
// a later leg. One long frame may cover several legs.
void TweenSystem::wrap(size_t i) {
    Tween& t = dense_[i];
    {
        // Dividing by a zero duration has no meaning. A finite tween is finished whatever its loop
        // count, and an endless one is held at its end value and stays alive.
        if (t.duration <= 0.0f) {
            if (t.loops >= 0) {
                finish(i);
            } else {
                apply(t, 1.0f);
            }
            return;
        }
        // Not negative: elapsed never is, and the duration is positive here.
        double legs = floorNonNegative((static_cast<double>(t.elapsed) + kEndSlack) / t.duration);
        if (t.loops >= 0 && t.loopsDone + legs >= t.loops) {
            finish(i);
            return;
        }
        // The slack can count a leg that is a hair short, which would leave a tiny negative rest;
        // max makes it 0.
        t.elapsed = std::max(0.0f, static_cast<float>(t.elapsed - legs * t.duration));
        // Endless loops only need the parity (which way a yoyo goes).
        double done = t.loopsDone + legs;
        // `done` is whole and not negative: below 2^53 its parity is that of its integer.
        int32_t parity = done < 9007199254740992.0
                             ? static_cast<int32_t>(static_cast<int64_t>(done) & 1)
                             : static_cast<int32_t>(std::fmod(done, 2.0));
        // Keeping just 0 or 1 for endless loops stops the counter from growing without end.
        t.loopsDone = t.loops < 0 ? parity : static_cast<int32_t>(done);
    }
    float u = t.elapsed / t.duration;
    if (t.loopType == LoopType::Yoyo && (t.loopsDone & 1)) u = 1.0f - u;
    apply(t, u);
}

// Brings a tween to its final value, marks it dead and then calls back. Both wrap and kill come
// here. It works by index and takes a fresh reference after each step that may run user code.
void TweenSystem::finish(size_t i) {
    // A tween killed with `complete` during its delay has no start value yet; relative targets and
    // yoyo ends need it.
    if (!(dense_[i].flags & kStarted)) begin(i);
    if (dense_[i].flags & kDead) return;
    {
        Tween& t = dense_[i];
        if (t.loops >= 0) t.loopsDone = t.loops - 1;  // the end of the last loop
        // An even number of yoyo loops ends where it began: with 2 loops loopsDone is 1 and
        // progress 0 is applied, with 3 it is 2 and progress 1. An endless tween keeps its current
        // parity and so ends on the leg it is in.
        bool back = t.loopType == LoopType::Yoyo && (t.loopsDone & 1);
        apply(t, back ? 0.0f : 1.0f);
    }
    // A value setter may have grown the array or killed this very tween.
    Tween& t = dense_[i];
    if (t.flags & kDead) return;
    uint32_t slot = t.slot;
    // Dead before the callback runs, so the callback sees the tween as not running and cannot
    // complete it a second time.
    markDead(t);
    t.flags |= kCompleted;
    // Moved to a local because the callback may add tweens, and growing extras_ would move the
    // function while it runs.
    std::function<void()> callback = std::move(extras_[slot].onComplete);
    extras_[slot].onComplete = nullptr;
    if (callback) callback();
}

// Ends a tween without freeing its record. The chain is updated and handles go stale at once, and
// the early return keeps running_ from being lowered twice. Unlinking needs the record's target,
// so the record must still be in place.
void TweenSystem::markDead(Tween& t) {
    if (t.flags & kDead) return;
    t.flags |= kDead;
    unlink(t.slot);
    Slot& s = slots_[t.slot];
    s.generation = nextGeneration(s.generation);
    --running_;
}

void TweenSystem::releaseSlot(uint32_t slot) {
    Extras& x = extras_[slot];
    // Dropping the functions now also frees what they captured, and the next tween in this slot
    // starts without leftovers.
    x.onComplete = nullptr;
    x.get = nullptr;
    x.set = nullptr;
    x.property.clear();
    freeSlots_.push_back(slot);
}

// Puts the slot at the head of its target's chain. If slot 4 is the head and 7 is linked, 7 points
// on to 4, 4 points back to 7, and the index then names 7. The pointer `first` holds because
// nothing is inserted or erased in between.
void TweenSystem::link(uint32_t slot, const TargetKey& key) {
    Slot& s = slots_[slot];
    auto [first, inserted] = byTarget_.insert(key, slot);
    s.prev = kNone;
    s.next = kNone;
    if (!inserted) {
        s.next = *first;
        slots_[*first].prev = slot;
        *first = slot;
    }
    s.indexed = true;
}

void TweenSystem::unlink(uint32_t slot) {
    Slot& s = slots_[slot];
    // Ownerless value tweens were never linked.
    if (!s.indexed) return;
    s.indexed = false;
    if (s.next != kNone) slots_[s.next].prev = s.prev;
    if (s.prev != kNone) {
        slots_[s.prev].next = s.next;
    } else {
        // No predecessor means this slot is the one the index names. A lone tween takes the key
        // with it; otherwise the next in the chain becomes the head.
        const TargetKey key = keyOf(dense_[s.dense].target());
        if (s.next == kNone) {
            byTarget_.erase(key);
        } else if (uint32_t* first = byTarget_.find(key)) {
            *first = s.next;
        }
    }
    s.prev = s.next = kNone;
}

[[gnu::always_inline]] inline void TweenSystem::prefetchTarget(const Tween& t) {
    // Only an address: the target may be gone, and a prefetch never faults.
    const char* p = static_cast<const char*>(t.object);
    if (p == nullptr) return;
    if (!t.toComponent) {
        // The node, first to last byte (it spans three cache lines at most, and its dirty
        // flag, read by every setter, sits at its end).
        const char* node =
            reinterpret_cast<const char*>(&static_cast<const Object*>(t.object)->node());
        __builtin_prefetch(node, 1);
        __builtin_prefetch(node + 64, 1);
        __builtin_prefetch(node + sizeof(Node) - 1, 1);
    } else {
        __builtin_prefetch(p, 1);
        __builtin_prefetch(p + 64, 1);
        __builtin_prefetch(p + 128, 1);
    }
}

// An empty id means there is no target to lose. This decides whether the raw pointer in the record
// may be used, so it has to come before apply.
[[gnu::always_inline]] inline bool TweenSystem::alive(const Tween& t) const {
    if (t.id.empty()) return true;
    if (t.registry == nullptr) return false;
    return t.toComponent ? t.registry->components.resolve(t.id) != nullptr
                         : t.registry->objects.resolve(t.id) != nullptr;
}

// The same test as alive, for callers that hold a RefBase.
inline bool TweenSystem::targetAlive(const RefBase& target) const {
    if (target.id.empty()) return true;  // a value tween without an owner
    if (target.registry == nullptr) return false;
    return target.toComponent ? target.registry->components.resolve(target.id) != nullptr
                              : target.registry->objects.resolve(target.id) != nullptr;
}

// --- values --------------------------------------------------------------------------------

void TweenSystem::begin(size_t i) {
    // Begin fixes both ends of the tween: it reads the current value into `from` and turns a
    // relative `to` into an absolute one. It must run once per tween, as a second run would add
    // the start again.
    if (dense_[i].kind == Kind::Value) {
        // The getter is user code: read it before holding a reference into the array.
        std::function<Vec4()>& get = extras_[dense_[i].slot].get;
        Vec4 v = get ? get() : Vec4(0.0f);
        Tween& t = dense_[i];
        t.flags |= kStarted;
        t.from = v;
        if (t.flags & kRelative) t.to += v;
        return;
    }
    Tween& t = dense_[i];
    t.flags |= kStarted;
    const bool rel = t.flags & kRelative;
    // Moving by 2 from 3 gives from 3 and to 5; without the relative flag `to` stays as passed.
    auto absolute = [&](const Vec4& start) {
        t.from = start;
        if (rel) t.to += start;
    };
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
            // Rotations are combined by multiplication, not addition: the requested turn is
            // applied on top of the start, about its own axes.
            if (rel) t.to = toVec4(q * toQuat(t.to));
            break;
        }
        case Kind::RotateLocal: {
            Quat q = ref.object()->node().localRotation();
            t.from = toVec4(q);
            if (rel) t.to = toVec4(q * toQuat(t.to));
            break;
        }
        // For this kind, the punches and the shakes `to` is already an offset from the start, so
        // the relative flag changes nothing.
        case Kind::RotateBy:
            t.from = toVec4(ref.object()->node().localRotation());
            break;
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
        case Kind::MainColor:
            absolute(toVec4(static_cast<Renderer*>(ref.component())->material().color));
            break;
        case Kind::MaterialColor:
            // A property the material does not have is asked for with white as the fallback start.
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
            absolute(Vec4(static_cast<Renderer*>(ref.component())->material().color.a, 0, 0, 0));
            break;
        case Kind::Value:
            break;
    }
}

// Hands on the linear progress beside the eased one, because jumps need both.
[[gnu::always_inline]] inline void TweenSystem::apply(Tween& t, float u) {
    apply(t, u, applyEase(t.ease, u));
}

[[gnu::always_inline]] inline void TweenSystem::apply(Tween& t, float u, float e) {
    // Casts the stored pointer without asking the registry, so callers have to make sure first
    // that the target is alive.
    struct {
        void* p;
        Object* object() const { return static_cast<Object*>(p); }
        Component* component() const { return static_cast<Component*>(p); }
    } ref{t.object};
    switch (t.kind) {
        case Kind::Move: {
            Object* o = ref.object();
            // With all axes selected the current position is not needed; a partial mask has to
            // read it to keep the other axes.
            setWorldPosition(o, t.axes == 7
                                    ? Vec3(glm::mix(t.from, t.to, e))
                                    : mixAxes(o->node().position(), t.from, t.to, e, t.axes));
            break;
        }
        case Kind::MoveLocal: {
            Node& n = ref.object()->node();
            n.writeLocalPosition(t.axes == 7 ? Vec3(glm::mix(t.from, t.to, e))
                                             : mixAxes(n.localPosition(), t.from, t.to, e, t.axes));
            break;
        }
        case Kind::Scale:
            ref.object()->node().writeLocalScale(Vec3(glm::mix(t.from, t.to, e)));
            break;
        case Kind::Rotate:
            // glm::slerp takes the shorter way round, so a turn of more than 180 degrees needs the
            // RotateBy kind.
            ref.object()->node().setRotation(glm::slerp(toQuat(t.from), toQuat(t.to), e));
            break;
        case Kind::RotateLocal:
            ref.object()->node().writeLocalRotation(glm::slerp(toQuat(t.from), toQuat(t.to), e));
            break;
        case Kind::RotateBy:
            // Turning by Euler angles applied on top of the start keeps every degree: a full
            // turn passes through all of it instead of collapsing to no turn.
            ref.object()->node().writeLocalRotation(toQuat(t.from) * eulerTurn(Vec3(t.to) * e));
            break;
        case Kind::Jump:
        case Kind::JumpLocal: {
            // The path follows the eased progress while the hops follow the linear one, which
            // makes them equally long in time.
            Vec3 p = Vec3(glm::mix(t.from, t.to, e));
            float x = u * t.param.y;
            float f = x - floorNonNegative(x);  // u and the hop count are never negative
            if (u >= 1.0f) f = 0.0f;
            // 4f(1 - f) is a parabola that is 0 at both ends of a hop and 1 in the middle. With
            // height 2, 3 hops and u 0.5, x is 1.5 and f 0.5, so y is raised by the full 2.
            p.y += t.param.x * 4.0f * f * (1.0f - f);
            if (t.kind == Kind::Jump) {
                setWorldPosition(ref.object(), p);
            } else {
                ref.object()->node().writeLocalPosition(p);
            }
            break;
        }
        case Kind::PunchPosition:
            // The offset is added to the stored start, not to the current position, so nothing
            // adds up over frames and the punch ends exactly where it began.
            ref.object()->node().writeLocalPosition(
                Vec3(t.from) + Vec3(t.to) * punchCurve(e, t.param.x, t.param.y));
            break;
        case Kind::PunchScale:
            ref.object()->node().writeLocalScale(Vec3(t.from) +
                                                 Vec3(t.to) * punchCurve(e, t.param.x, t.param.y));
            break;
        case Kind::PunchRotation:
            ref.object()->node().writeLocalRotation(
                toQuat(t.from) * eulerTurn(Vec3(t.to) * punchCurve(e, t.param.x, t.param.y)));
            break;
        case Kind::ShakePosition:
        case Kind::ShakeRotation: {
            uint32_t seed;
            // Taken out as raw bits, the way it was put in; a conversion through float would lose
            // digits of a large seed.
            std::memcpy(&seed, &t.param.y, sizeof(seed));
            Vec3 off = shakeCurve(e, t.param.x, seed, Vec3(t.to));
            if (t.kind == Kind::ShakePosition) {
                ref.object()->node().writeLocalPosition(Vec3(t.from) + off);
            } else {
                ref.object()->node().writeLocalRotation(toQuat(t.from) * eulerTurn(off));
            }
            break;
        }
        case Kind::MainColor:
            static_cast<Renderer*>(ref.component())->material().color =
                toColor(glm::mix(t.from, t.to, e));
            break;
        case Kind::MaterialColor:
            static_cast<Renderer*>(ref.component())
                ->material()
                .setColor(extras_[t.slot].property, toColor(glm::mix(t.from, t.to, e)));
            break;
        case Kind::MaterialFloat:
            static_cast<Renderer*>(ref.component())
                ->material()
                .setFloat(extras_[t.slot].property, t.from.x + (t.to.x - t.from.x) * e);
            break;
        case Kind::Fade:
            static_cast<Renderer*>(ref.component())->material().color.a =
                t.from.x + (t.to.x - t.from.x) * e;
            break;
        case Kind::Value:
            // Last: the setter is user code and may add tweens (moving this record).
            if (extras_[t.slot].set) {
                // Computed before the call, while `t` is still sure to point at this record.
                Vec4 v = glm::mix(t.from, t.to, e);
                extras_[t.slot].set(v);
            }
            break;
    }
}

}  // namespace platform
