#include "platform/tween/tween_system.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/engine.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/object.hpp"
#include "platform/tween/tween_curves.hpp"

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

}  // namespace

using namespace tween_curves;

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

}  // namespace platform
