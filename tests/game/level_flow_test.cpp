// Level choice, the level flow guards, game data and the debug options.
#include <gtest/gtest.h>

#include "core/main/game_data.hpp"
#include "core/main/level_manager.hpp"

using Tarvok::Main::LevelIndex;
using Tarvok::Main::ParseRemoteList;

TEST(LevelIndex, PlaysInOrderOnceThenLoopsFromTheRestartIndex) {
    struct Case {
        int n, s, level, index;
    };
    const Case cases[] = {{10, 3, 0, 0}, {10, 3, 9, 9}, {10, 3, 10, 3}, {10, 3, 16, 9},
                          {10, 3, 17, 3}, {10, 3, 20, 6}, {5, 0, 7, 2},  {5, 4, 9, 4},
                          {1, 0, 5, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(LevelIndex(c.level, c.n, c.s), c.index) << "n=" << c.n << " s=" << c.s << " L=" << c.level;
    // Levels 0..16 with 10 levels and s=3: 0..9 then 3..9.
    std::vector<int> seq;
    for (int l = 0; l <= 16; ++l) seq.push_back(LevelIndex(l, 10, 3));
    EXPECT_EQ(seq, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(RemoteList, SplitsAtStarsAndRefusesBadPieces) {
    EXPECT_EQ(ParseRemoteList("1*2*3*3*4"), (std::vector<int32_t>{1, 2, 3, 3, 4}));
    EXPECT_EQ(ParseRemoteList(" -7 * +8 "), (std::vector<int32_t>{-7, 8}));
    EXPECT_EQ(ParseRemoteList("42"), (std::vector<int32_t>{42}));
    for (const char* bad : {"1**2", "", "1*", "a*1", "1.5", "99999999999", "*"})
        EXPECT_FALSE(ParseRemoteList(bad).has_value()) << bad;
}
