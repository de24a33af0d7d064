#pragma once
// Tweens: values animated over time toward a target value, on scene nodes, material
// properties or anything with a getter and a setter.
//
//     auto h = engine.tweens().moveLocal(obj, {0, 1, 0}, 0.3f)
//                  .ease(Ease::OutBack)
//                  .delay(0.1f)
//                  .onComplete([] { ... });
//     engine.tweens().killTarget(obj);          // stops every tween of obj, no callbacks
//
// Timing. Tweens advance once a frame after the frame routines (engine/frame.cpp, step 4), on
// scaled time unless made unscaled. A tween takes its start value when its delay is over, so
// a delayed tween starts from wherever the target is by then. The leftover of a frame that
// crosses the end of a delay or a loop carries over. At the end the target gets the exact end
// value, then the completion callback runs.
//
// Lifetime. A tween holds its target as a safe reference: once the object (or renderer, or
// the owner of a value tween) is gone the tween is dropped without calling back. Handles are
// an index and a generation; a handle of a finished or killed tween reads as not running and
// every call through it does nothing.
//
// Order. Tweens advance in creation order, so when two tweens drive the same value the later
// one wins. A tween started from a callback during the advance first moves in the next frame.
//
// Storage. Tweens live in one dense array of plain records in creation order; callbacks and
// property names sit in a side table by slot that is reused. Killing marks a tween dead at
// once; the array is compacted during the next advance. Tweens of one target are chained by
// slot, so killing them costs the number of the target's tweens, not of all tweens.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/types.hpp"
#include "platform/scene/ref.hpp"
#include "platform/tween/ease.hpp"
#include "platform/tween/target_index.hpp"
#include "platform/tween/turn_memo.hpp"

namespace platform {

class Engine;
class Object;
class Component;
class Renderer;
class TweenSystem;

enum class LoopType : uint8_t {
    /// Each loop starts again from the start value.
    Restart,
    /// Loops alternate forward and back: two loops go to the end value and back.
    Yoyo,
};

/// A running tween, safe to keep: reads as not running once the tween finished or was killed.
/// The setters change the tween and return the handle for chaining; on a stale handle they do
/// nothing. Valid while the engine that made it exists.
class TweenHandle {
public:
    TweenHandle() = default;

    TweenHandle ease(Ease ease) const;
    /// Seconds to wait before the tween starts (and takes its start value).
    TweenHandle delay(float seconds) const;
    /// Plays `count` times in all (-1: endless). Ignored once the tween started its second loop.
    TweenHandle loops(int count, LoopType type = LoopType::Restart) const;
    /// Called once when the tween completes (not when it is killed without completing, nor
    /// when its target is gone). It may start or kill tweens, the same one's target included.
    TweenHandle onComplete(std::function<void()> callback) const;
    /// The end value is an offset from the start value (taken when the tween starts).
    TweenHandle relative(bool on = true) const;
    /// Advances on real (unscaled) time, so it runs while the game is paused.
    TweenHandle unscaled(bool on = true) const;

    bool isRunning() const;
    /// Stops the tween; with `complete` it jumps to its end value and calls back first.
    void kill(bool complete = false) const;

    bool empty() const { return generation_ == 0; }
    void reset() { *this = TweenHandle(); }
    friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

private:
    friend class TweenSystem;
    TweenHandle(TweenSystem* system, uint32_t slot, uint32_t generation)
        : system_(system), slot_(slot), generation_(generation) {}
    TweenSystem* system_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

class TweenSystem {
public:
    explicit TweenSystem(Engine& engine);
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;
    ~TweenSystem();

    // --- scene nodes (durations in seconds, positions in world units) ----------------------
    /// World position.
    TweenHandle move(Object& target, const Vec3& to, float duration);
    TweenHandle moveX(Object& target, float to, float duration);
    TweenHandle moveY(Object& target, float to, float duration);
    TweenHandle moveZ(Object& target, float to, float duration);
    /// Local position (relative to the parent).
    TweenHandle moveLocal(Object& target, const Vec3& to, float duration);
    TweenHandle moveLocalX(Object& target, float to, float duration);
    TweenHandle moveLocalY(Object& target, float to, float duration);
    TweenHandle moveLocalZ(Object& target, float to, float duration);
    /// Local scale.
    TweenHandle scale(Object& target, const Vec3& to, float duration);
    TweenHandle scale(Object& target, float uniform, float duration) {
        return scale(target, Vec3(uniform), duration);
    }
    /// World rotation, the short way (spherical interpolation).
    TweenHandle rotate(Object& target, const Quat& to, float duration);
    /// Local rotation, the short way.
    TweenHandle rotateLocal(Object& target, const Quat& to, float duration);
    /// Turns the local rotation by Euler angles in degrees, every degree of them: (0, 0, 360)
    /// makes one full turn and (0, 720, 0) two, ending where it began.
    TweenHandle rotateBy(Object& target, const Vec3& eulerDegrees, float duration);
    /// Jumps to the world point `end` in `numJumps` hops, each rising `power` units above the
    /// straight line from the start. The ease shapes the progress along the line; the hops
    /// keep their shape.
    TweenHandle jump(Object& target, const Vec3& end, float power, int numJumps, float duration);
    /// The same on the local position.
    TweenHandle jumpLocal(Object& target, const Vec3& end, float power, int numJumps,
                          float duration);
    /// Punches: the value swings out by `punch` and back to where it was, `vibrato` swings
    /// over the duration (at least 1), dying away. `elasticity` 0..1 is how far the swings
    /// go past the start value on the way back (0: never). Local position, local scale, and
    /// local rotation (punch in Euler degrees).
    TweenHandle punchPosition(Object& target, const Vec3& punch, float duration, int vibrato = 10,
                              float elasticity = 1.0f);
    TweenHandle punchScale(Object& target, const Vec3& punch, float duration, int vibrato = 10,
                           float elasticity = 1.0f);
    TweenHandle punchRotation(Object& target, const Vec3& punch, float duration, int vibrato = 10,
                              float elasticity = 1.0f);
    /// Shakes: random offsets of at most `strength` per axis, `vibrato` changes of direction
    /// over the duration, dying away to where it was. Local position; local rotation (degrees).
    TweenHandle shakePosition(Object& target, const Vec3& strength, float duration,
                              int vibrato = 10);
    TweenHandle shakeRotation(Object& target, const Vec3& strength, float duration,
                              int vibrato = 10);

    // --- materials: the renderer's first material instance --------------------------------
    /// The main colour (Material::color).
    TweenHandle color(Renderer& target, const Color& to, float duration);
    /// A named colour property; "_BaseColor" is the main colour. A missing property starts
    /// from white.
    TweenHandle materialColor(Renderer& target, std::string_view property, const Color& to,
                              float duration);
    /// A named float property; a missing one starts from 0.
    TweenHandle materialFloat(Renderer& target, std::string_view property, float to,
                              float duration);
    /// The alpha of the main colour.
    TweenHandle fade(Renderer& target, float alpha, float duration);

    // --- anything: getter and setter, alive while `owner` is (an empty owner: always) ------
    TweenHandle value(std::function<float()> get, std::function<void(float)> set, float to,
                      float duration, RefBase owner = {});
    TweenHandle value(std::function<Vec2()> get, std::function<void(const Vec2&)> set,
                      const Vec2& to, float duration, RefBase owner = {});
    TweenHandle value(std::function<Vec3()> get, std::function<void(const Vec3&)> set,
                      const Vec3& to, float duration, RefBase owner = {});
    TweenHandle value(std::function<Color()> get, std::function<void(const Color&)> set,
                      const Color& to, float duration, RefBase owner = {});
    template <class G, class S, class V, class T>
    TweenHandle value(G&& get, S&& set, const V& to, float duration, const Ref<T>& owner) {
        return value(std::forward<G>(get), std::forward<S>(set), to, duration, owner.base());
    }

    // --- control -------------------------------------------------------------------------
    bool isRunning(const TweenHandle& handle) const;
    /// Stops one tween; with `complete` it takes its end value and calls back first.
    void kill(const TweenHandle& handle, bool complete = false);
    /// Stops every tween of an object (node tweens) or of a component (material tweens, and
    /// value tweens it owns). Returns how many were stopped.
    int killTarget(const Object& target, bool complete = false);
    int killTarget(const Component& target, bool complete = false);
    int killTarget(const RefBase& target, bool complete = false);
    /// Tweens of the target still running.
    int countTarget(const RefBase& target) const;
    size_t runningCount() const { return running_; }

    /// Moves every tween on by one frame (the frame calls this).
    void advance(float scaledDelta);
    /// Drops every tween without callbacks (a scene load).
    void clear();

    // Handle setters (see TweenHandle).
    void setEase(const TweenHandle& h, Ease ease);
    void setDelay(const TweenHandle& h, float seconds);
    void setLoops(const TweenHandle& h, int count, LoopType type);
    void setOnComplete(const TweenHandle& h, std::function<void()> callback);
    void setRelative(const TweenHandle& h, bool on);
    void setUnscaled(const TweenHandle& h, bool on);

private:
    enum class Kind : uint8_t {
        Move,
        MoveLocal,
        Scale,
        Rotate,
        RotateLocal,
        RotateBy,
        Jump,
        JumpLocal,
        PunchPosition,
        PunchScale,
        PunchRotation,
        ShakePosition,
        ShakeRotation,
        MainColor,
        MaterialColor,
        MaterialFloat,
        Fade,
        Value,
    };
    enum Flag : uint8_t {
        kStarted = 1,
        kRelative = 2,
        kUnscaled = 4,
        kDead = 8,
        kCompleted = 16,
    };
    // One tween: a plain record, moved freely during compaction.
    struct Tween {
        // The target as a safe reference, kept in pieces so that the small fields below
        // fill what would be its padding.
        Registry* registry;
        SlotId id;
        bool toComponent;
        Kind kind;
        Ease ease;
        LoopType loopType;
        uint8_t flags;
        uint8_t axes;  // bit 0 x, 1 y, 2 z: components a move or scale drives, axes a turn turns
        void* object;  // what the target resolves to while it lives (none for value tweens)
        uint32_t slot;
        float duration;
        float delayLeft;
        float elapsed;  // within the current loop
        int32_t loops;  // -1 endless
        int32_t loopsDone;
        Vec4 from;   // start value (a quaternion as x, y, z, w)
        Vec4 to;     // end value, or the offset of a punch, shake or turn
        Vec4 param;  // jump: power, hops; punch: vibrato, elasticity; shake: vibrato, seed

        RefBase target() const { return {registry, id, toComponent}; }
    };
    // Per slot: where the tween sits in the dense array and its links among the tweens of
    // the same target.
    struct Slot {
        uint32_t generation = 0;
        uint32_t dense = 0;
        uint32_t prev = kNone;
        uint32_t next = kNone;
        bool indexed = false;
    };
    // Per slot, kept apart from the hot records: set at creation, reused with the slot.
    struct Extras {
        std::function<void()> onComplete;
        std::function<Vec4()> get;
        std::function<void(const Vec4&)> set;
        std::string property;
    };
    using TargetKey = TargetIndex::Key;
    static constexpr uint32_t kNone = 0xffffffffu;

    /// `object`: what the target resolves to now (the node's object or the component; none
    /// for value tweens, whose owner only decides how long they live).
    TweenHandle create(Kind kind, const RefBase& target, void* object, float duration);
    Tween* find(const TweenHandle& h);
    const Tween* find(const TweenHandle& h) const;
    TweenHandle nodeTween(Kind kind, Object& target, const Vec4& to, uint8_t axes, float duration);
    TweenHandle rendererTween(Kind kind, Renderer& target, const Vec4& to, float duration,
                              std::string_view property = {});

    /// Advances tween `i` of the dense array; may call back (and so grow the array).
    void step(size_t i, float scaledDelta, float unscaledDelta);
    /// Moves started tween `i` on by `dt` seconds: loops, completion, value.
    void advanceBy(size_t i, float dt);
    void wrap(size_t i);
    /// Takes the start value, turning a relative end value into an absolute one.
    void begin(size_t i);
    /// Writes the value for linear leg progress `u` (0..1) to the target.
    void apply(Tween& t, float u);
    /// The same with the eased progress `e` already known.
    void apply(Tween& t, float u, float e);
    /// Marks dead, unlinks from its target, bumps the generation (handles go stale).
    void markDead(Tween& t);
    /// Completes: end value, dead, callback.
    void finish(size_t i);
    void releaseSlot(uint32_t slot);
    void link(uint32_t slot, const TargetKey& key);
    void unlink(uint32_t slot);
    bool targetAlive(const RefBase& target) const;
    bool alive(const Tween& t) const;
    /// Hints the cache to fetch the target's memory ahead of its turn.
    static void prefetchTarget(const Tween& t);
    static constexpr size_t kPrefetchAhead = 6;
    /// False for the stale copies an advance leaves behind while it compacts.
    bool isCurrent(size_t i) const { return slots_[dense_[i].slot].dense == i; }
    static TargetKey keyOf(const RefBase& ref) { return {ref.registry, ref.id, ref.toComponent}; }

    static constexpr size_t kRoomAtStart = 1024;
    Engine& engine_;
    std::vector<Tween> dense_;
    std::vector<Slot> slots_;
    std::deque<Extras> extras_;  // a deque: a callback running from here may add slots
    std::vector<uint32_t> freeSlots_;
    TargetIndex byTarget_;  // first slot of each target
    std::vector<uint32_t> scratch_;
    size_t running_ = 0;
    uint32_t shakeSeed_ = 0x9e3779b9u;
    TurnMemo turnMemo_;  // the last turn of a rotateBy
    bool advancing_ = false;
};

}  // namespace platform
