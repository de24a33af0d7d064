#pragma once
// The first tween of each target, by target: open addressing with linear probing in one
// power-of-two table of small entries. A lookup reads one or two cache lines, and nothing
// is allocated once the table has grown to the busiest moment (it never shrinks).
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/scene/slot_id.hpp"

namespace platform {

struct Registry;

class TargetIndex {
public:
    struct Key {
        Registry* registry = nullptr;
        SlotId id;
        bool component = false;
        friend bool operator==(const Key&, const Key&) = default;
    };

    /// The value stored for `key`, or null. Valid until the next insertion or erase.
    uint32_t* find(const Key& key);
    const uint32_t* find(const Key& key) const { return const_cast<TargetIndex*>(this)->find(key); }
    /// Stores `value` for `key` unless the key is in already; either way returns the stored
    /// value and whether it was inserted. The pointer is valid as for find.
    std::pair<uint32_t*, bool> insert(const Key& key, uint32_t value);
    /// Removes `key` if it is in.
    void erase(const Key& key);
    void clear();
    /// Room for `n` keys without growing.
    void reserve(size_t n);
    size_t size() const { return count_; }

private:
    struct Entry {
        Registry* registry;
        uint32_t index;
        uint32_t generation;
        uint32_t value;
        bool component;
        bool used;
    };
    size_t home(const Key& key) const;
    size_t home(const Entry& e) const {
        return home({e.registry, {e.index, e.generation}, e.component});
    }
    /// Where `key` sits, or the free entry that ends its probe run.
    size_t probe(const Key& key) const;
    static bool holds(const Entry& e, const Key& key) {
        return e.used && e.index == key.id.index && e.generation == key.id.generation &&
               e.registry == key.registry && e.component == key.component;
    }
    void grow();

    std::vector<Entry> table_;
    size_t count_ = 0;
    unsigned shift_ = 64;  // 64 - log2 of the table size
};

}  // namespace platform
