#include "platform/routine/scheduler.hpp"

#include <algorithm>

#include "platform/scene/component.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/registry.hpp"

namespace platform {

namespace {
// Seconds left below this count as elapsed (float sums of frame times drift a little).
constexpr float kWaitEpsilon = 1e-5f;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    stopAll();
}

RoutineHandle RoutineScheduler::start(Routine routine, RefBase owner) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries_.size());
        entries_.push_back({});
        // Room to give every slot back, made as the table grows rather than when many end.
        if (free_.capacity() < entries_.capacity()) free_.reserve(entries_.capacity());
    }
    Entry& e = entries_[slot];
    e.handle = h;
    e.owner = owner;
    const Component* ownerComponent = owner.component();
    e.ownerObject = ownerComponent ? &ownerComponent->object() : nullptr;
    link(slot, e.ownerObject ? e.ownerObject->slotId().index : kNone);
    e.generation = e.generation + 1 == 0 ? 1 : e.generation + 1;
    e.running = false;
    e.stopRequested = false;
    h.promise().scheduler = this;
    h.promise().slot = slot;
    order_.push_back({slot, e.generation});
    ++live_;
    RoutineHandle handle{slot, e.generation};
    resume(slot);
    return handle;
}

bool RoutineScheduler::running(RoutineHandle handle) const {
    if (handle.empty() || handle.slot >= entries_.size()) return false;
    const Entry& e = entries_[handle.slot];
    return e.handle && e.generation == handle.generation && !e.stopRequested;
}

size_t RoutineScheduler::runningCount() const {
    return live_;
}

void RoutineScheduler::stop(RoutineHandle handle) {
    if (!running(handle)) return;
    Entry& e = entries_[handle.slot];
    if (e.running) {
        e.stopRequested = true;  // destroyed when it next suspends
    } else {
        finish(handle.slot);
    }
}

void RoutineScheduler::stopOwner(const RefBase& owner) {
    if (const Component* c = owner.component()) {
        // A live component's routines are all on its object's list.
        const uint32_t index = c->object().slotId().index;
        if (index >= firstOfObject_.size()) return;
        std::vector<RoutineHandle> stopping;
        for (uint32_t slot = firstOfObject_[index]; slot != kNone; slot = entries_[slot].next) {
            const Entry& e = entries_[slot];
            if (e.handle && !e.stopRequested && e.owner == owner)
                stopping.push_back({slot, e.generation});
        }
        std::sort(stopping.begin(), stopping.end(),
                  [](const RoutineHandle& a, const RoutineHandle& b) { return a.slot < b.slot; });
        for (const RoutineHandle& h : stopping)
            stop(h);
        return;
    }
    for (uint32_t slot = 0; slot < entries_.size(); ++slot) {
        Entry& e = entries_[slot];
        if (!e.handle || e.stopRequested || !(e.owner == owner)) continue;
        stop({slot, e.generation});
    }
}

void RoutineScheduler::link(uint32_t slot, uint32_t list) {
    if (list != kNone && list >= firstOfObject_.size()) firstOfObject_.resize(list + 1, kNone);
    Entry& e = entries_[slot];
    uint32_t& first = firstOf(list);
    e.list = list;
    e.prev = kNone;
    e.next = first;
    if (first != kNone) entries_[first].prev = slot;
    first = slot;
}

void RoutineScheduler::unlink(uint32_t slot) {
    Entry& e = entries_[slot];
    if (e.prev != kNone) {
        entries_[e.prev].next = e.next;
    } else {
        firstOf(e.list) = e.next;
    }
    if (e.next != kNone) entries_[e.next].prev = e.prev;
    e.list = e.prev = e.next = kNone;
}

void RoutineScheduler::stopObject(const Object& object) {
    // Stopped when its owner is a component of this object, or no live component; the owner's
    // liveness is read from its slot, without reaching into the component. Only the object's
    // own list and the ownerless one can hold such routines (a slot index reused by a newer
    // object may still list routines of the old one, whose owners are gone).
    const uint32_t index = object.slotId().index;
    const uint32_t own = index < firstOfObject_.size() ? firstOfObject_[index] : kNone;
    if (own == kNone && firstOrphan_ == kNone) return;
    std::vector<RoutineHandle> stopping;
    for (uint32_t first : {own, firstOrphan_}) {
        for (uint32_t slot = first; slot != kNone; slot = entries_[slot].next) {
            const Entry& e = entries_[slot];
            if (!e.handle || e.stopRequested) continue;
            const bool ownerLives = e.owner.toComponent && e.owner.registry != nullptr &&
                                    e.owner.registry->components.valid(e.owner.id);
            if (!ownerLives || e.ownerObject == &object) stopping.push_back({slot, e.generation});
        }
    }
    // In slot order, as a walk over every slot would stop them; stopping one may end others
    // (its frame's destructors run), which stop() then finds gone.
    std::sort(stopping.begin(), stopping.end(),
              [](const RoutineHandle& a, const RoutineHandle& b) { return a.slot < b.slot; });
    for (const RoutineHandle& h : stopping)
        stop(h);
}

void RoutineScheduler::stopAll() {
    for (uint32_t slot = 0; slot < entries_.size(); ++slot) {
        if (entries_[slot].handle) stop({slot, entries_[slot].generation});
    }
}

void RoutineScheduler::finish(uint32_t slot) {
    Entry& e = entries_[slot];
    if (!e.handle) return;
    Routine::Handle h = e.handle;
    unlink(slot);
    e.handle = {};
    e.owner = {};
    e.ownerObject = nullptr;
    e.stopRequested = false;
    e.running = false;
    e.generation = e.generation + 1 == 0 ? 1 : e.generation + 1;
    free_.push_back(slot);
    --live_;
    // Last: destroying the frame runs its locals' destructors, which may start routines and
    // so move entries_.
    h.destroy();
    // order_ is compacted lazily in resumeWaiting.
}

void RoutineScheduler::resume(uint32_t slot) {
    Entry& first = entries_[slot];
    if (!first.owner.alive()) {
        finish(slot);
        return;
    }
    Routine::Handle h = first.handle;
    h.promise().wait = RoutineWait::None;
    first.running = true;
    h.resume();
    // entries_ may have grown while the routine ran: look the entry up again.
    Entry& e = entries_[slot];
    e.running = false;
    e.waitFrame = frame_;
    if (h.done() || e.stopRequested) finish(slot);
}

void RoutineScheduler::resumeWaiting(RoutineWait kind, float scaledDelta) {
    // Resume in start order; routines started meanwhile wait for the next pass.
    size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        const Started started = order_[i];
        const uint32_t slot = started.slot;
        Entry& e = entries_[slot];
        // A slot reused by a routine started during this pass is not this entry's routine.
        if (e.generation != started.generation) continue;
        if (!e.handle || e.running || e.stopRequested) continue;
        auto& p = e.handle.promise();
        if (p.wait != kind) continue;
        if (!e.owner.alive()) {
            finish(slot);
            continue;
        }
        if (kind == RoutineWait::NextFrame || kind == RoutineWait::Seconds) {
            if (e.waitFrame >= frame_) continue;  // began this frame: counts from the next
        }
        if (kind == RoutineWait::Seconds) {
            p.secondsLeft -= scaledDelta;
            if (p.secondsLeft > kWaitEpsilon) continue;
        }
        resume(slot);
    }
    // Drop the routines that ended.
    std::erase_if(order_, [&](const Started& s) {
        const Entry& e = entries_[s.slot];
        return !e.handle || e.generation != s.generation;
    });
}

void RoutineScheduler::resumePhysicsStep() {
    resumeWaiting(RoutineWait::PhysicsStep, 0.0f);
}

void RoutineScheduler::resumeFrame(float scaledDelta) {
    resumeWaiting(RoutineWait::NextFrame, 0.0f);
    resumeWaiting(RoutineWait::Seconds, scaledDelta);
}

void RoutineScheduler::resumeEndOfFrame() {
    resumeWaiting(RoutineWait::EndOfFrame, 0.0f);
}

}  // namespace platform
