#pragma once
// Slot tables for every object and component of an engine. Handles (SlotId) resolve through
// here and read as empty once their slot was released, whatever the slot holds later.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/scene/slot_id.hpp"

namespace platform {

class Object;
class Component;

template <class T>
class SlotTable {
public:
    SlotId acquire(T* item) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.push_back({nullptr, 0});
            // Room to give back every slot, made now rather than when many go at once.
            if (free_.capacity() < slots_.capacity()) free_.reserve(slots_.capacity());
        }
        Slot& s = slots_[index];
        s.item = item;
        s.generation = nextGeneration(s.generation);
        ++live_;
        return {index, s.generation};
    }

    /// Releases the slot: every id handed out for it reads as empty from now on.
    void release(SlotId id) {
        if (!valid(id)) return;
        Slot& s = slots_[id.index];
        s.item = nullptr;
        s.generation = nextGeneration(s.generation);
        s.resting = false;
        free_.push_back(id.index);
        --live_;
    }

    /// A resting item is left out by resolveBusy(): the scene's frame phases skip a component
    /// with nothing to do without touching it. A new or released slot is not resting.
    void setResting(SlotId id, bool resting) {
        if (valid(id)) slots_[id.index].resting = resting;
    }
    bool resting(SlotId id) const { return valid(id) && slots_[id.index].resting; }
    T* resolveBusy(SlotId id) const {
        if (id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation && !s.resting ? s.item : nullptr;
    }

    T* resolve(SlotId id) const {
        if (id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.item : nullptr;
    }
    bool valid(SlotId id) const { return resolve(id) != nullptr; }
    size_t liveCount() const { return live_; }
    /// Slots the table has room for before it grows.
    size_t capacity() const { return slots_.capacity(); }

private:
    struct Slot {
        T* item;
        uint32_t generation;
        bool resting = false;  // in the padding: a slot stays 16 bytes
    };
    static uint32_t nextGeneration(uint32_t g) { return g + 1 == 0 ? 1 : g + 1; }

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
};

struct Registry {
    SlotTable<Object> objects;
    SlotTable<Component> components;
};

}  // namespace platform
