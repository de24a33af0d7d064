// The sound of a long session: each theme loops music of its own, long enough not to wear, and
// a gun bought out to its fastest is heard as at most about 8 shots a second at varying pitch.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <string>

#include "content/game.hpp"
#include "content/level_theme.hpp"
#include "platform/engine/engine.hpp"
#include "platform/services/audio.hpp"
#include "platform/store/settings_store.hpp"
#include "run/level_run.hpp"

namespace {

using Tarvok::Content::Game;
using Tarvok::Content::GameOptions;

GameOptions Options() {
    GameOptions o;
    o.assetsDir = std::string(TARVOK_SOURCE_DIR) + "/assets";
    o.profileDir = ":memory:";
    o.seed = 3;
    return o;
}

// Seconds of a 16-bit PCM WAV file as the sound tool writes it (44-byte header); -1 when it
// cannot be read.
double WavSeconds(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    char h[44];
    if (!in.read(h, sizeof h)) return -1.0;
    auto u32 = [&](int at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(h[at])) |
               static_cast<uint32_t>(static_cast<uint8_t>(h[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<uint8_t>(h[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<uint8_t>(h[at + 3])) << 24;
    };
    const uint32_t byteRate = u32(28), dataBytes = u32(40);
    return byteRate ? static_cast<double>(dataBytes) / byteRate : -1.0;
}

}  // namespace

TEST(SoundSession, EveryThemeLoopsItsOwnShippedMusicOfAtLeastThirtySeconds) {
    std::set<std::string> names;
    for (const auto& t : Tarvok::Content::Themes()) {
        names.insert(t.music);
        const std::string file =
            std::string(TARVOK_SOURCE_DIR) + "/assets/sounds/" + t.music + ".wav";
        EXPECT_GE(WavSeconds(file), 30.0) << t.name << ": " << file;
    }
    EXPECT_EQ(names.size(), Tarvok::Content::Themes().size()) << "a theme without its own loop";
    EXPECT_GE(names.size(), 3u);

    // The music follows the level's theme: levels 1 and 3 (indices 0 and 2) differ.
    for (int32_t last : {-1, 1}) {
        Game game(Options());
        platform::Engine& e = game.engine();
        e.log().setEcho(false);
        e.store().setInt("LastLevel", last + 1);
        game.loadGameScene();
        for (int i = 0; i < 3; ++i)
            e.runFrame(1.0f / 60.0f);
        const auto& theme = Tarvok::Content::Themes()[static_cast<size_t>(
            Tarvok::Content::ThemeIndexFor(last + 1))];
        EXPECT_EQ(e.audio().music(), theme.music) << "stored level " << last + 1;
    }
}

TEST(SoundSession, AFastGunIsHeardAtMostAboutEightShotsASecondAtVaryingPitch) {
    for (float fps : {30.0f, 60.0f, 120.0f}) {
        Game game(Options());
        platform::Engine& e = game.engine();
        e.log().setEcho(false);
        // Fire Rate bought out: the gun fires more than 8 times a second.
        e.store().setFloat("Fire Rate", 2.0f);
        e.store().setInt("Fire Rate_Level", 10);
        game.loadGameScene();
        Tarvok::Run::LevelRunOptions run;
        run.frameSeconds = 1.0f / fps;
        run.seed = 3;
        run.maxSeconds = 60.0;
        run.skill = 1.0f;
        std::vector<double> heard;  // times of the shots that reached the output
        std::set<int> pitches;      // in hundredths
        size_t seen = 0;
        int requested = 0;
        double seconds = 0.0;
        run.afterFrame = [&](platform::Engine& en) {
            const auto& played = en.audio().played();
            if (played.size() < seen) seen = 0;  // the history was trimmed
            for (; seen < played.size(); ++seen) {
                if (played[seen].name != "shot") continue;
                ++requested;
                if (!played[seen].heard) continue;
                heard.push_back(en.time().unscaledTime);
                pitches.insert(static_cast<int>(played[seen].pitch * 100.0f + 0.5f));
                EXPECT_GE(played[seen].pitch, 0.92f - 1e-4f);
                EXPECT_LE(played[seen].pitch, 1.08f + 1e-4f);
            }
            seconds = en.time().unscaledTime;
            return true;
        };
        Tarvok::Run::FrameBudget frames;
        Tarvok::Run::PlayLevel(e, 1, run, frames);
        ASSERT_GT(seconds, 5.0) << fps;
        EXPECT_GT(requested / seconds, 9.0) << fps << " fps: the gun is not fast in this play";
        // No more than about 8 in any second; the limit does not silence the gun either.
        for (size_t i = 0; i < heard.size(); ++i) {
            size_t j = i;
            while (j < heard.size() && heard[j] < heard[i] + 1.0)
                ++j;
            ASSERT_LE(j - i, 9u) << fps << " fps, from " << heard[i] << " s";
        }
        EXPECT_LT(static_cast<double>(heard.size()) / seconds, 8.2) << fps;
        EXPECT_GE(static_cast<double>(heard.size()) / seconds, 5.0) << fps;
        EXPECT_GE(pitches.size(), 5u) << fps << " fps: the shots sound alike";
    }
}
