/*
 * Records a headless run to a text file and plays such a file back to see whether the game takes
 * the same course. Both directions hang their work on the two hooks of HeadlessRun's options:
 * onReady handles the store and the input before the game scene loads, and afterFrame hashes the
 * game state. The recording holds a header, then events and hashes merged by frame, then an end
 * line with totals. A replay rebuilds the options from the header, feeds in the events and
 * compares hashes until one differs.
 */
#include "replay.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/input/input_script.hpp"
#include "platform/io/whole_file.hpp"
#include "platform/scene/scene_hash.hpp"
#include "platform/services/log.hpp"
#include "platform/services/time.hpp"
#include "platform/store/settings_store.hpp"
#include "platform/store/store_snapshot.hpp"
#include "run/replay_file.hpp"
#include "run/state_hash.hpp"

namespace tarvok_app {

namespace fs = std::filesystem;
using Tarvok::Run::HashText;
using Tarvok::Run::Recording;

// The paths are sorted because a directory walk has no fixed order, and an unsorted list could
// give the same folder two hashes. A file that cannot be read counts as empty, and a folder that
// cannot be opened gives the hash of no files at all.
std::string HashAssets(const std::string& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    platform::StateHash h;
    for (const fs::path& f : files) {
        // Relative paths with forward slashes keep the hash independent of where the folder lies.
        h.text(fs::relative(f, dir, ec).generic_string());
        const std::string c = platform::readWholeFile(f).value_or(std::string());
        // The length goes in before the contents, so that bytes moved from the end of one file to
        // the start of the next path still change the hash.
        h.u64(c.size());
        h.text(c);
    }
    return HashText(h.value);
}

int RunRecorded(HeadlessOptions options, const std::string& file) {
    // Opened before the run: a file that cannot be written refuses the run before it plays
    // and writes the store.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        std::fprintf(stderr, "error: cannot write the recording %s\n", file.c_str());
        return 2;
    }
    Tarvok::Run::ReplayHeader header;
    header.seed = options.game.seed;
    header.skill = options.game.skill;
    header.fps = options.fps;
    header.levels = options.levels;
    header.maxSeconds = options.maxSeconds;
    header.frames = options.frames;
    header.autopilot = options.game.autopilot;
    // A script's fingers and mouse reach the HUD (see RunHeadless); a replay does the same.
    header.uiFromInput = options.game.uiFromInput || !options.inputScript.empty();
    header.debug = options.debug;
    header.assetsHash = HashAssets(options.game.assetsDir);

    std::vector<platform::ScriptedInput> events;
    std::vector<std::pair<uint64_t, uint64_t>> hashes;
    uint64_t played = 0;
    // The store is copied here, before debug values are written and the scene loads, so a replay
    // can start from the same progress. The input keeps a pointer to events, which therefore has
    // to outlive the run.
    options.onReady = [&](platform::Engine& engine) {
        header.store = platform::snapshotStore(engine.store());
        engine.input().recordTo(&events);
    };
    options.afterFrame = [&](platform::Engine& engine) {
        ++played;
        const uint64_t f = engine.time().frameCount;
        // Hashes are taken only at multiples of kReplayHashEvery, while played counts every frame.
        if (f % Tarvok::Run::kReplayHashEvery == 0)
            hashes.push_back({f, Tarvok::Run::HashGameState(engine)});
        return true;
    };
    const int code = RunHeadless(options);

    out << Tarvok::Run::FormatReplayHeader(header) << '\n';
    // Merges the two lists by frame, events first on a tie. With events at frames 10, 60 and 70
    // and a hash at 60, the file reads event 10, event 60, hash 60, event 70.
    size_t h = 0;
    for (const auto& e : events) {
        while (h < hashes.size() && hashes[h].first < e.frame) {
            out << Tarvok::Run::FormatReplayHash(hashes[h].first, hashes[h].second) << '\n';
            ++h;
        }
        out << platform::formatInputScriptLine(e) << '\n';
    }
    for (; h < hashes.size(); ++h)
        out << Tarvok::Run::FormatReplayHash(hashes[h].first, hashes[h].second) << '\n';
    Tarvok::Run::ReplayEnd end;
    end.hashes = hashes.size();
    end.frames = played;
    end.fps = options.fps;
    out << Tarvok::Run::FormatReplayEnd(end) << '\n';
    // Flushing first makes a late write failure visible in the stream's state. That failure
    // returns 2 even when the run itself went well.
    out.flush();
    if (!out) {
        std::fprintf(stderr, "error: cannot write the recording %s\n", file.c_str());
        return 2;
    }
    return code;
}

int RunReplay(const std::string& file, const std::string& assetsDir) {
    const std::optional<std::string> text = platform::readWholeFile(file);
    if (!text) {
        std::fprintf(stderr, "error: %s: cannot read the file\n", file.c_str());
        return 2;
    }
    Recording rec;
    std::string why;
    if (!Tarvok::Run::ReadRecording(*text, file, rec, why)) {
        std::fprintf(stderr, "error: %s: %s\n", file.c_str(), why.c_str());
        return 2;
    }
    const Tarvok::Run::ReplayHeader& h = rec.header;
    HeadlessOptions options;
    options.game.assetsDir = assetsDir;
    options.game.seed = h.seed;
    options.game.skill = h.skill;
    options.fps = h.fps;
    options.levels = h.levels;
    options.maxSeconds = h.maxSeconds;
    options.debug = h.debug;
    options.game.autopilot = h.autopilot;
    options.game.uiFromInput = h.uiFromInput;
    // The replay plays no further than the recording did.
    options.frames = h.frames;
    // Takes the smaller of the limit and the frames really played, with 0 meaning no limit: limit
    // 0 and 900 played gives 900, limit 1000 gives 900, limit 500 stays 500. The min keeps the
    // cast to a signed number from overflowing.
    if (rec.end.frames > 0 &&
        (options.frames == 0 || static_cast<uint64_t>(options.frames) > rec.end.frames))
        options.frames = static_cast<int64_t>(std::min<uint64_t>(rec.end.frames, INT64_MAX));
    options.game.profileDir = ":memory:";
    // The recorded events are the input here, so the autopilot must not add its own beside them.
    options.game.autopilotFeedsInput = false;
    if (h.assetsHash != HashAssets(options.game.assetsDir))
        std::fprintf(stderr, "warning: %s was recorded with other assets; it may not replay\n",
                     file.c_str());

    uint64_t differs = 0;
    uint64_t checked = 0;
    uint64_t played = 0;
    options.onReady = [&](platform::Engine& engine) {
        platform::restoreStore(engine.store(), h.store);
        engine.input().playScript(rec.events);
    };
    options.afterFrame = [&](platform::Engine& engine) {
        ++played;
        const uint64_t f = engine.time().frameCount;
        // Frames without a recorded hash pass unchecked.
        auto it = rec.hashes.find(f);
        if (it == rec.hashes.end()) return true;
        // A mismatch ends the run at once, so differs holds the first bad frame.
        if (it->second != HashText(Tarvok::Run::HashGameState(engine))) {
            differs = f;
            return false;
        }
        ++checked;
        return true;
    };
    const int code = RunHeadless(options);
    // Tested before the count below, since a run stopped by a mismatch has also checked too few
    // hashes.
    if (differs != 0) {
        std::fprintf(stderr, "replay: the game state first differs at frame %llu\n",
                     static_cast<unsigned long long>(differs));
        return 1;
    }
    if (checked < rec.end.hashes) {
        // The replay ended before a recorded hash: it went another way.
        std::fprintf(stderr,
                     "replay: only %llu of %llu recorded hashes were checked: the replay ended "
                     "after %llu frames, the recording after %llu\n",
                     static_cast<unsigned long long>(checked),
                     static_cast<unsigned long long>(rec.end.hashes),
                     static_cast<unsigned long long>(played),
                     static_cast<unsigned long long>(rec.end.frames));
        return 1;
    }
    if (code != 0) return code;
    std::fprintf(stderr, "replay: all %llu hashes match\n",
                 static_cast<unsigned long long>(checked));
    return 0;
}

}  // namespace tarvok_app
