#pragma once
// The per-kind value curves of the tween system: how each kind turns eased progress into the
// value it writes. Included by the stepping code, so that the writes inline into its loop,
// and by the kinds' constructors.
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/render/renderer.hpp"
#include "platform/scene/object.hpp"
#include "platform/tween/tween_system.hpp"

namespace platform {

namespace tween_curves {

inline Vec4 toVec4(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat toQuat(const Vec4& v) {
    return Quat(v.w, v.x, v.y, v.z);
}
inline Vec4 toVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
inline Color toColor(const Vec4& v) {
    return {v.x, v.y, v.z, v.w};
}

/// floor() of a value that is never negative, by truncation (the same value, without the
/// rounding-mode dance floor() does on plain SSE2). Values past 2^23 are whole already.
[[gnu::always_inline]] inline float floorNonNegative(float x) {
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
inline float hashUnit(uint32_t seed, uint32_t k, uint32_t axis) {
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
inline Vec3 shakeCurve(float e, float vibrato, uint32_t seed, const Vec3& strength) {
    if (e <= 0.0f || e >= 1.0f) return Vec3(0.0f);
    float x = e * vibrato;
    auto k = static_cast<uint32_t>(x);
    float f = x - static_cast<float>(k);
    auto vertex = [&](uint32_t i) {
        if (i == 0 || static_cast<float>(i) >= vibrato) return Vec3(0.0f);
        float a = 1.0f - static_cast<float>(i) / vibrato;
        return Vec3(hashUnit(seed, i, 0), hashUnit(seed, i, 1), hashUnit(seed, i, 2)) * a;
    };
    return glm::mix(vertex(k), vertex(k + 1), f) * strength;
}

/// fromEuler (Z, then X, then Y) that skips the axes without a turn: one sine and cosine for
/// the usual single-axis spin instead of three. `axes` (bit 0 x, 1 y, 2 z) may leave out
/// axes known to have no turn at all, which spares their tests.
[[gnu::always_inline]] inline Quat eulerTurn(const Vec3& degrees, uint8_t axes = 7) {
    constexpr float kHalfRad = 3.14159265358979f / 360.0f;
    Quat q = identityRotation();
    if ((axes & 2) && degrees.y != 0.0f) {
        float a = degrees.y * kHalfRad;
        q = Quat(std::cos(a), 0.0f, std::sin(a), 0.0f);
    }
    if ((axes & 1) && degrees.x != 0.0f) {
        float a = degrees.x * kHalfRad;
        q = q * Quat(std::cos(a), std::sin(a), 0.0f, 0.0f);
    }
    if ((axes & 4) && degrees.z != 0.0f) {
        float a = degrees.z * kHalfRad;
        q = q * Quat(std::cos(a), 0.0f, 0.0f, std::sin(a));
    }
    return q;
}

#if defined(__SSE2__)
/// The four orders of q's components that the product p * q multiplies p's with (lanes x,
/// y, z, w as a quaternion is laid out).
inline void productLanes(const Quat& q, float (&lanes)[4][4]) {
    const __m128 qv = _mm_loadu_ps(&q.x);
    _mm_store_ps(lanes[0], qv);
    _mm_store_ps(lanes[1], _mm_shuffle_ps(qv, qv, _MM_SHUFFLE(0, 3, 3, 3)));
    _mm_store_ps(lanes[2], _mm_shuffle_ps(qv, qv, _MM_SHUFFLE(1, 1, 0, 2)));
    _mm_store_ps(lanes[3], _mm_shuffle_ps(qv, qv, _MM_SHUFFLE(2, 0, 2, 1)));
}

/// p * q as the quaternion product works it out (the same products and sums in the same
/// order, so the same bits), in vector registers: written lane by lane, the result would be
/// read back whole from memory before the stores are done, which stalls every turning kind.
/// `lanes` are q's, from productLanes.
[[gnu::always_inline]] inline Quat rotationProduct(const Quat& p, const float (&lanes)[4][4]) {
    const __m128 pv = _mm_loadu_ps(&p.x);
    // The first and second terms of each lane, then the third; the fourth is always taken
    // away. The w lane takes away what the others add.
    const __m128 wLane = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
    auto addOrTakeAway = [&](__m128 a, __m128 b) {
        return _mm_or_ps(_mm_and_ps(wLane, _mm_sub_ps(a, b)),
                         _mm_andnot_ps(wLane, _mm_add_ps(a, b)));
    };
    const __m128 a =
        _mm_mul_ps(_mm_shuffle_ps(pv, pv, _MM_SHUFFLE(3, 3, 3, 3)), _mm_load_ps(lanes[0]));
    const __m128 b =
        _mm_mul_ps(_mm_shuffle_ps(pv, pv, _MM_SHUFFLE(0, 2, 1, 0)), _mm_load_ps(lanes[1]));
    const __m128 c =
        _mm_mul_ps(_mm_shuffle_ps(pv, pv, _MM_SHUFFLE(1, 0, 2, 1)), _mm_load_ps(lanes[2]));
    const __m128 d =
        _mm_mul_ps(_mm_shuffle_ps(pv, pv, _MM_SHUFFLE(2, 1, 0, 2)), _mm_load_ps(lanes[3]));
    const __m128 r = _mm_sub_ps(addOrTakeAway(addOrTakeAway(a, b), c), d);
    Quat out;
    _mm_storeu_ps(&out.x, r);
    return out;
}
#endif

/// start * eulerTurn(degrees, axes), the turn taken from the memo when it holds the same
/// angles (to the bit) and kept there otherwise.
[[gnu::always_inline]] inline Quat turned(const Quat& start, const Vec3& degrees, uint8_t axes,
                                          TurnMemo& memo) {
    if (std::memcmp(&degrees, &memo.degrees, sizeof(Vec3)) != 0) [[unlikely]] {
        memo.degrees = degrees;
        memo.turn = eulerTurn(degrees, axes);
#if defined(__SSE2__)
        productLanes(memo.turn, memo.lanes);
#endif
    }
#if defined(__SSE2__)
    return rotationProduct(start, memo.lanes);
#else
    return start * memo.turn;
#endif
}

/// Node::setPosition without its call for the usual root node (same result).
inline void setWorldPosition(Object* o, const Vec3& p) {
    if (o->parent() == nullptr) {
        o->node().writeLocalPosition(p);
    } else {
        o->node().setPosition(p);
    }
}

inline Vec3 mixAxes(const Vec3& current, const Vec4& from, const Vec4& to, float e, uint8_t axes) {
    Vec3 p = current;
    for (int k = 0; k < 3; ++k)
        if (axes & (1 << k)) p[k] = from[k] + (to[k] - from[k]) * e;
    return p;
}

}  // namespace tween_curves

[[gnu::always_inline]] inline void TweenSystem::apply(Tween& t, float u) {
    apply(t, u, applyEase(t.ease, u));
}

[[gnu::always_inline]] inline void TweenSystem::apply(Tween& t, float u, float e) {
    using namespace tween_curves;
    struct {
        void* p;
        Object* object() const { return static_cast<Object*>(p); }
        Component* component() const { return static_cast<Component*>(p); }
    } ref{t.object};
    switch (t.kind) {
        case Kind::Move: {
            Object* o = ref.object();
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
            ref.object()->node().setRotation(glm::slerp(toQuat(t.from), toQuat(t.to), e));
            break;
        case Kind::RotateLocal:
            ref.object()->node().writeLocalRotation(glm::slerp(toQuat(t.from), toQuat(t.to), e));
            break;
        case Kind::RotateBy:
            // Turning by Euler angles applied on top of the start keeps every degree: a full
            // turn passes through all of it instead of collapsing to no turn.
            ref.object()->node().writeLocalRotation(
                turned(toQuat(t.from), Vec3(t.to) * e, t.axes, turnMemo_));
            break;
        case Kind::Jump:
        case Kind::JumpLocal: {
            Vec3 p = Vec3(glm::mix(t.from, t.to, e));
            float x = u * t.param.y;
            float f = x - floorNonNegative(x);  // u and the hop count are never negative
            if (u >= 1.0f) f = 0.0f;
            p.y += t.param.x * 4.0f * f * (1.0f - f);
            if (t.kind == Kind::Jump) {
                setWorldPosition(ref.object(), p);
            } else {
                ref.object()->node().writeLocalPosition(p);
            }
            break;
        }
        case Kind::PunchPosition:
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
                Vec4 v = glm::mix(t.from, t.to, e);
                extras_[t.slot].set(v);
            }
            break;
    }
}

}  // namespace platform
