#include "replay.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/state_hash.hpp"
#include "platform/engine/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/input/input_script.hpp"
#include "platform/io/whole_file.hpp"
#include "platform/scene/scene_hash.hpp"
#include "platform/services/log.hpp"
#include "platform/services/time.hpp"
#include "platform/store/settings_store.hpp"
#include "platform/store/store_snapshot.hpp"

namespace tarvok_app {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

constexpr const char* kHeaderTag = "#!tarvok-replay ";

std::string hex(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

ordered_json storeToJson(const std::vector<platform::StoredValue>& values) {
    ordered_json out = ordered_json::array();
    for (const auto& v : values) {
        ordered_json e;
        e["key"] = v.key;
        switch (v.kind) {
            case platform::StoredValue::Kind::Int:
                e["int"] = v.intValue;
                break;
            case platform::StoredValue::Kind::Float:
                e["float"] = v.floatValue;
                break;
            case platform::StoredValue::Kind::String:
                e["string"] = v.stringValue;
                break;
        }
        out.push_back(std::move(e));
    }
    return out;
}

bool storeFromJson(const ordered_json& j, std::vector<platform::StoredValue>& out) {
    if (!j.is_array()) return false;
    for (const auto& e : j) {
        if (!e.is_object() || !e.contains("key") || !e["key"].is_string()) return false;
        platform::StoredValue v;
        v.key = e["key"].get<std::string>();
        if (e.contains("int") && e["int"].is_number_integer()) {
            v.kind = platform::StoredValue::Kind::Int;
            v.intValue = e["int"].get<int32_t>();
        } else if (e.contains("float") && e["float"].is_number()) {
            v.kind = platform::StoredValue::Kind::Float;
            v.floatValue = e["float"].get<float>();
        } else if (e.contains("string") && e["string"].is_string()) {
            v.kind = platform::StoredValue::Kind::String;
            v.stringValue = e["string"].get<std::string>();
        } else {
            return false;
        }
        out.push_back(std::move(v));
    }
    return true;
}

struct Recording {
    ordered_json header;
    std::vector<platform::ScriptedInput> events;
    std::map<uint64_t, std::string> hashes;  // frame -> hex
};

bool readRecording(const std::string& file, Recording& rec, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot read the file";
        return false;
    }
    std::string line, script;
    size_t lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.rfind(kHeaderTag, 0) == 0) {
            rec.header = ordered_json::parse(
                line.substr(std::char_traits<char>::length(kHeaderTag)), nullptr, false);
            if (!rec.header.is_object()) {
                why = "line " + std::to_string(lineNo) + ": the header is not a JSON object";
                return false;
            }
            script += '\n';  // keep line numbers for the script parser's messages
            continue;
        }
        std::istringstream words(line);
        std::string frame, verb, value;
        words >> frame >> verb >> value;
        if (verb == "hash") {
            uint64_t f = 0;
            auto r = std::from_chars(frame.data(), frame.data() + frame.size(), f);
            if (r.ec != std::errc() || value.size() != 16) {
                why = "line " + std::to_string(lineNo) + ": bad hash line";
                return false;
            }
            rec.hashes[f] = value;
            script += '\n';
            continue;
        }
        script += line;
        script += '\n';
    }
    if (rec.header.is_discarded() || !rec.header.is_object()) {
        why = "no \"#!tarvok-replay\" header";
        return false;
    }
    platform::Log log;
    log.setEcho(false);
    rec.events = platform::parseInputScript(script, file, log);
    for (const auto& l : log.lines()) {
        why = l.text;
        return false;
    }
    return true;
}

}  // namespace

std::string HashAssets(const std::string& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    platform::StateHash h;
    for (const fs::path& f : files) {
        h.text(fs::relative(f, dir, ec).generic_string());
        const std::string c = platform::readWholeFile(f).value_or(std::string());
        h.u64(c.size());
        h.text(c);
    }
    return hex(h.value);
}

int RunRecorded(HeadlessOptions options, const std::string& file) {
    ordered_json header;
    header["seed"] = options.game.seed;
    header["skill"] = options.game.skill;
    header["fps"] = options.fps;
    header["levels"] = options.levels;
    header["max_seconds"] = options.maxSeconds;
    header["frames"] = options.frames;
    header["autopilot"] = options.game.autopilot;
    // A script's fingers and mouse reach the HUD (see RunHeadless); a replay does the same.
    header["ui_from_input"] = options.game.uiFromInput || !options.inputScript.empty();
    header["debug"] = options.debug;
    header["assets_hash"] = HashAssets(options.game.assetsDir);

    std::vector<platform::ScriptedInput> events;
    std::vector<std::pair<uint64_t, uint64_t>> hashes;
    options.onReady = [&](platform::Engine& engine) {
        header["store"] = storeToJson(platform::snapshotStore(engine.store()));
        engine.input().recordTo(&events);
    };
    options.afterFrame = [&](platform::Engine& engine) {
        const uint64_t f = engine.time().frameCount;
        if (f % kReplayHashEvery == 0)
            hashes.push_back({f, Tarvok::Content::HashGameState(engine)});
        return true;
    };
    const int code = RunHeadless(options);

    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << kHeaderTag << header.dump() << '\n';
    size_t h = 0;
    for (const auto& e : events) {
        while (h < hashes.size() && hashes[h].first < e.frame) {
            out << hashes[h].first << " hash " << hex(hashes[h].second) << '\n';
            ++h;
        }
        out << platform::formatInputScriptLine(e) << '\n';
    }
    for (; h < hashes.size(); ++h)
        out << hashes[h].first << " hash " << hex(hashes[h].second) << '\n';
    out.flush();
    if (!out) {
        std::fprintf(stderr, "error: cannot write the recording %s\n", file.c_str());
        return 2;
    }
    return code;
}

int RunReplay(const std::string& file, const std::string& assetsDir) {
    Recording rec;
    std::string why;
    if (!readRecording(file, rec, why)) {
        std::fprintf(stderr, "error: %s: %s\n", file.c_str(), why.c_str());
        return 2;
    }
    const ordered_json& h = rec.header;
    HeadlessOptions options;
    options.game.assetsDir = assetsDir;
    std::vector<platform::StoredValue> store;
    try {
        options.game.seed = h.value("seed", uint64_t{1});
        options.game.skill = h.value("skill", 1.0f);
        options.fps = h.value("fps", 60.0f);
        options.levels = h.value("levels", 1);
        options.maxSeconds = h.value("max_seconds", 300.0f);
        options.frames = h.value("frames", int64_t{0});
        options.game.autopilot = h.value("autopilot", true);
        options.game.uiFromInput = h.value("ui_from_input", false);
        options.debug = h.value("debug", std::vector<std::string>{});
    } catch (const nlohmann::json::exception& e) {
        std::fprintf(stderr, "error: %s: header: %s\n", file.c_str(), e.what());
        return 2;
    }
    if (h.contains("store") && !storeFromJson(h["store"], store)) {
        std::fprintf(stderr, "error: %s: header: bad \"store\"\n", file.c_str());
        return 2;
    }
    options.game.profileDir = ":memory:";
    options.game.autopilotFeedsInput = false;
    const std::string assets = HashAssets(options.game.assetsDir);
    if (h.value("assets_hash", std::string()) != assets)
        std::fprintf(stderr, "warning: %s was recorded with other assets; it may not replay\n",
                     file.c_str());

    uint64_t differs = 0;
    options.onReady = [&](platform::Engine& engine) {
        platform::restoreStore(engine.store(), store);
        engine.input().playScript(rec.events);
    };
    options.afterFrame = [&](platform::Engine& engine) {
        const uint64_t f = engine.time().frameCount;
        auto it = rec.hashes.find(f);
        if (it == rec.hashes.end()) return true;
        if (it->second != hex(Tarvok::Content::HashGameState(engine))) {
            differs = f;
            return false;
        }
        rec.hashes.erase(it);
        return true;
    };
    const int code = RunHeadless(options);
    if (differs == 0 && !rec.hashes.empty()) differs = rec.hashes.begin()->first;  // ended early
    if (differs != 0) {
        std::fprintf(stderr, "replay: the game state first differs at frame %llu\n",
                     static_cast<unsigned long long>(differs));
        return 1;
    }
    if (code != 0) return code;
    std::fprintf(stderr, "replay: all hashes match\n");
    return 0;
}

}  // namespace tarvok_app
