// The tween target index against a plain map: removals in the middle of probe runs (and of
// runs that wrap round the end of the table) must leave every other key reachable.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <tuple>

#include "platform/tween/target_index.hpp"

using namespace platform;

namespace {

using Key = TargetIndex::Key;

std::tuple<Registry*, uint32_t, uint32_t, bool> order(const Key& k) {
    return {k.registry, k.id.index, k.id.generation, k.component};
}
struct Less {
    bool operator()(const Key& a, const Key& b) const { return order(a) < order(b); }
};

TEST(TweenTargetIndex, AgreesWithAMapThroughInsertsAndErases) {
    auto* registryA = reinterpret_cast<Registry*>(uintptr_t{0x1000});
    auto* registryB = reinterpret_cast<Registry*>(uintptr_t{0x2000});
    // Few distinct keys against many operations: long probe runs, every kind of removal.
    std::mt19937 rng(7);
    TargetIndex index;
    std::map<Key, uint32_t, Less> model;
    for (int step = 0; step < 20000; ++step) {
        Key key{rng() % 2 ? registryA : registryB,
                {static_cast<uint32_t>(rng() % 150), static_cast<uint32_t>(1 + rng() % 3)},
                rng() % 4 == 0};
        switch (rng() % 3) {
            case 0: {
                auto value = static_cast<uint32_t>(step);
                auto [stored, inserted] = index.insert(key, value);
                auto [it, modelInserted] = model.try_emplace(key, value);
                ASSERT_EQ(inserted, modelInserted);
                ASSERT_EQ(*stored, it->second);
                break;
            }
            case 1:
                index.erase(key);
                model.erase(key);
                break;
            default: {
                uint32_t* found = index.find(key);
                auto it = model.find(key);
                ASSERT_EQ(found != nullptr, it != model.end());
                if (found) {
                    ASSERT_EQ(*found, it->second);
                    *found = it->second = static_cast<uint32_t>(step);  // written through
                }
            }
        }
        ASSERT_EQ(index.size(), model.size());
    }
    for (const auto& [key, value] : model) {
        const uint32_t* found = index.find(key);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, value);
    }
    index.clear();
    EXPECT_EQ(index.size(), 0u);
    EXPECT_EQ(index.find(model.begin()->first), nullptr);
}

TEST(TweenTargetIndex, EmptyIndexFindsAndErasesNothing) {
    TargetIndex index;
    Key key{nullptr, {3, 1}, false};
    EXPECT_EQ(index.find(key), nullptr);
    index.erase(key);
    EXPECT_EQ(index.size(), 0u);
}

}  // namespace
