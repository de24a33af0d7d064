#include "platform/tween/target_index.hpp"

namespace platform {

size_t TargetIndex::home(const Key& key) const {
    // Multiplicative hashing: the top bits of the product, which mix every bit of the key.
    uint64_t h = reinterpret_cast<uintptr_t>(key.registry);
    h ^= (static_cast<uint64_t>(key.id.generation) << 32 | key.id.index) * 0x9e3779b97f4a7c15ull;
    h ^= key.component ? 0xff51afd7ed558ccdull : 0;
    h *= 0x9e3779b97f4a7c15ull;
    return static_cast<size_t>(h >> shift_);
}

size_t TargetIndex::probe(const Key& key) const {
    const size_t mask = table_.size() - 1;
    size_t i = home(key);
    while (table_[i].used && !holds(table_[i], key))
        i = (i + 1) & mask;
    return i;
}

uint32_t* TargetIndex::find(const Key& key) {
    if (count_ == 0) return nullptr;
    Entry& e = table_[probe(key)];
    return e.used ? &e.value : nullptr;
}

std::pair<uint32_t*, bool> TargetIndex::insert(const Key& key, uint32_t value) {
    // At most half full: probe runs stay short.
    if ((count_ + 1) * 2 > table_.size()) grow();
    Entry& e = table_[probe(key)];
    if (e.used) return {&e.value, false};
    e = {key.registry, key.id.index, key.id.generation, value, key.component, true};
    ++count_;
    return {&e.value, true};
}

void TargetIndex::erase(const Key& key) {
    if (count_ == 0) return;
    const size_t mask = table_.size() - 1;
    size_t hole = probe(key);
    if (!table_[hole].used) return;
    --count_;
    // Backward shift: entries of the run after the hole that may sit in it move up, so that
    // every entry stays reachable from its home without markers for removed ones.
    for (size_t j = (hole + 1) & mask; table_[j].used; j = (j + 1) & mask) {
        size_t h = home(table_[j]);
        // The entry may move to the hole when its home is not inside (hole, j].
        bool movable = hole < j ? (h <= hole || h > j) : (h <= hole && h > j);
        if (movable) {
            table_[hole] = table_[j];
            hole = j;
        }
    }
    table_[hole].used = false;
}

void TargetIndex::clear() {
    for (Entry& e : table_)
        e.used = false;
    count_ = 0;
}

void TargetIndex::reserve(size_t n) {
    while (n * 2 > table_.size())
        grow();
}

void TargetIndex::grow() {
    std::vector<Entry> old;
    old.swap(table_);
    size_t size = old.empty() ? 64 : old.size() * 2;
    table_.assign(size, Entry{});
    shift_ = 64;
    for (size_t s = size; s > 1; s >>= 1)
        --shift_;
    count_ = 0;
    for (const Entry& e : old)
        if (e.used) insert({e.registry, {e.index, e.generation}, e.component}, e.value);
}

}  // namespace platform
