/*
 * Turns a recorded run into text lines and back, and refuses a recording that does not agree with
 * itself. ReadRecording walks the text line by line: header and end marker go through Fields,
 * which checks each JSON member, hash lines go into a map, and the rest is gathered into a script
 * for the input parser. After the last line it compares the end marker with what was read, and
 * only then parses the events. The Format functions write the same keys and tags that the reading
 * side looks up, so the two must change together.
 */
#include "run/replay_file.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/input/input_script.hpp"
#include "platform/services/log.hpp"
#include "run/run_limits.hpp"

namespace Tarvok::Run {

using nlohmann::ordered_json;
// Read with the sorted kind: finding a key in an object of n keys takes log n, not n.
using Json = nlohmann::json;

namespace {

// The trailing space tells the tags apart: an end line has '-' where the header tag has its space,
// so it is never taken for a second header.
constexpr std::string_view kHeaderTag = "#!tarvok-replay ";
constexpr std::string_view kEndTag = "#!tarvok-replay-end ";

/// A value as the message shows it: scalars as they read, containers by their kind only
/// (printing one would walk all of it).
std::string Shown(const Json& v) {
    if (v.is_object()) return "an object";
    if (v.is_array()) return "an array";
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        // Long texts are given by their size in bytes, so a message stays short whatever the file
        // holds; shorter ones are printed quoted and escaped.
        return s.size() > 40 ? "a text of " + std::to_string(s.size()) + " characters"
                             : Json(s).dump();
    }
    return v.dump();
}

/// Reads the members of one JSON object of the file, each checked against its limits; the
/// first fault is kept in `why`.
class Fields {
public:
    // Keeps a reference to the object, which must therefore outlive this reader; `where` opens the
    // messages.
    Fields(const Json& object, std::string where) : object_(object), where_(std::move(where)) {}

    bool ok() const { return why_.empty(); }
    const std::string& why() const { return why_; }

    // Leaves `out` alone when the key is absent or its value is refused, so the caller's default
    // stands. `loOpen` excludes `lo` itself. When `hi` is the largest float, the message names the
    // lower bound only.
    void real(const char* key, double lo, double hi, bool loOpen, float& out) {
        const Json* v = find(key);
        if (v == nullptr) return;
        // A value that is no number becomes NaN, which the finite check below turns down along
        // with real infinities.
        const double d = v->is_number() ? v->get<double>() : std::nan("");
        // Checked as the float it becomes too: 1e-300 is above 0, its float is not.
        const float f = std::isfinite(d) && std::abs(d) <= std::numeric_limits<float>::max()
                            ? static_cast<float>(d)
                            : std::nanf("");
        const bool inside = std::isfinite(d) && (loOpen ? d > lo && f > lo : d >= lo && f >= lo) &&
                            d <= hi && f <= hi;
        if (!inside) {
            const std::string range =
                hi < std::numeric_limits<float>::max()
                    ? fmt::format("a number from {} to {}", lo, hi)
                    : fmt::format("a number {} {}", loOpen ? "above" : "from", lo);
            fail(key, range, *v);
            return;
        }
        out = f;
    }

    // `hi` must be 0 or more, since it is compared as unsigned. With limits 0 to 10, 7 arrives
    // unsigned and passes, 11 fails against `hi`, and -3 arrives signed and fails because `lo` is
    // not below 0. A number such as 2.0 is stored as a float and is refused.
    template <class Int>
    void integer(const char* key, Int lo, Int hi, Int& out) {
        const Json* v = find(key);
        if (v == nullptr) return;
        // The reader keeps whole numbers from 0 up as unsigned, those below 0 as signed.
        bool inside = false;
        if (v->is_number_unsigned()) {
            const uint64_t u = v->get<uint64_t>();
            // The test for `lo` at or below 0 comes first, so a negative limit is never cast to a
            // huge unsigned number.
            inside = (lo <= 0 || u >= static_cast<uint64_t>(lo)) && u <= static_cast<uint64_t>(hi);
        } else if (v->is_number_integer()) {
            const int64_t i = v->get<int64_t>();
            inside = lo < 0 && i >= static_cast<int64_t>(lo) && i <= 0;
        }
        if (inside)
            out = v->is_number_unsigned() ? static_cast<Int>(v->get<uint64_t>())
                                          : static_cast<Int>(v->get<int64_t>());
        else
            fail(key, fmt::format("a whole number from {} to {}", lo, hi), *v);
    }

    void boolean(const char* key, bool& out) {
        const Json* v = find(key);
        if (v == nullptr) return;
        if (v->is_boolean())
            out = v->get<bool>();
        else
            fail(key, "true or false", *v);
    }

    void text(const char* key, std::string& out) {
        const Json* v = find(key);
        if (v == nullptr) return;
        if (v->is_string())
            out = v->get<std::string>();
        else
            fail(key, "a text", *v);
    }

    void texts(const char* key, std::vector<std::string>& out) {
        const Json* v = find(key);
        if (v == nullptr) return;
        // Collected aside, so one element that is no text leaves `out` as it was.
        std::vector<std::string> read;
        bool good = v->is_array();
        for (size_t i = 0; good && i < v->size(); ++i) {
            good = (*v)[i].is_string();
            if (good) read.push_back((*v)[i].get<std::string>());
        }
        if (good)
            out = std::move(read);
        else
            fail(key, "a list of texts", *v);
    }

    // Null means either that the key is absent or that an earlier member failed. The second case
    // makes later reads do nothing, which is how the first fault is the one kept.
    const Json* find(const char* key) {
        if (!ok()) return nullptr;
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }

    // Has no check for an earlier fault: it is called only after find() gave a value, and find()
    // gives none once a fault is set.
    void fail(const char* key, std::string_view expected, const Json& v) {
        why_ = fmt::format("{}: \"{}\" must be {} (it is {})", where_, key, expected, Shown(v));
    }

    void failWith(std::string why) {
        if (ok()) why_ = fmt::format("{}: {}", where_, why);
    }

private:
    const Json& object_;
    std::string where_;
    std::string why_;
};

// Writes one object per value, in the order given. The name of its second member carries the kind,
// which StoreFromJson reads back from it.
ordered_json StoreToJson(const std::vector<platform::StoredValue>& values) {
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

/// The stored values: each an object with "key" and one of "int" (32 bits), "float" (a finite
/// 32-bit float) or "string".
void StoreFromJson(Fields& fields, std::vector<platform::StoredValue>& out) {
    const Json* j = fields.find("store");
    if (j == nullptr) return;
    if (!j->is_array()) return fields.fail("store", "a list of stored values", *j);
    // Filled apart from `out`, so a bad entry part way through the list does not leave half a
    // store behind.
    std::vector<platform::StoredValue> read;
    for (size_t i = 0; i < j->size(); ++i) {
        const Json& e = (*j)[i];
        // Entries are counted from 1 in the message: the one at index 2 is reported as value 3.
        const auto bad = [&] { fields.failWith(fmt::format("bad \"store\" value {}", i + 1)); };
        if (!e.is_object()) return bad();
        auto key = e.find("key");
        if (key == e.end() || !key->is_string()) return bad();
        platform::StoredValue v;
        v.key = key->get<std::string>();
        // The kinds are tried in the order int, float, string; an entry with more than one of
        // these members is read by the first that matches.
        if (auto n = e.find("int"); n != e.end()) {
            if (!n->is_number_integer()) return bad();
            // Unsigned numbers are compared before any signed conversion. Read as int64_t,
            // 18446744073709551615 would come out as -1 and pass the 32-bit check.
            const bool inside = n->is_number_unsigned() ? n->get<uint64_t>() <= INT32_MAX
                                                        : n->get<int64_t>() >= INT32_MIN &&
                                                              n->get<int64_t>() <= INT32_MAX;
            if (!inside) return bad();
            v.kind = platform::StoredValue::Kind::Int;
            v.intValue = static_cast<int32_t>(n->get<int64_t>());
        } else if (auto f = e.find("float"); f != e.end()) {
            const double d = f->is_number() ? f->get<double>() : std::nan("");
            // The range is checked before narrowing, because converting a double beyond the float
            // range is undefined.
            if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return bad();
            v.kind = platform::StoredValue::Kind::Float;
            v.floatValue = static_cast<float>(d);
        } else if (auto s = e.find("string"); s != e.end()) {
            if (!s->is_string()) return bad();
            v.kind = platform::StoredValue::Kind::String;
            v.stringValue = s->get<std::string>();
        } else {
            return bad();
        }
        read.push_back(std::move(v));
    }
    out = std::move(read);
}

bool ReadHeader(std::string_view json, ReplayHeader& h, std::string& why) {
    // The last argument turns exceptions off: malformed JSON comes back as a discarded value,
    // tested next.
    const Json j = Json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "line 1: the header is not a JSON object";
        return false;
    }
    Fields f(j, "line 1: header");
    // Absent keys keep the defaults of ReplayHeader, and keys not read here are ignored. The order
    // of these calls decides which fault is reported when there are several.
    f.integer<uint64_t>("seed", 0, std::numeric_limits<uint64_t>::max(), h.seed);
    f.real("skill", kMinSkill, kMaxSkill, false, h.skill);
    f.real("fps", kMinFps, kMaxFps, false, h.fps);
    f.integer<int>("levels", kMinLevels, kMaxLevels, h.levels);
    // The open lower limit refuses 0 here, while "frames" accepts it as no limit.
    f.real("max_seconds", 0.0, std::numeric_limits<float>::max(), true, h.maxSeconds);
    f.integer<int64_t>("frames", 0, std::numeric_limits<int64_t>::max(), h.frames);
    f.boolean("autopilot", h.autopilot);
    f.boolean("ui_from_input", h.uiFromInput);
    f.texts("debug", h.debug);
    f.text("assets_hash", h.assetsHash);
    StoreFromJson(f, h.store);
    why = f.why();
    return f.ok();
}

bool ReadEnd(std::string_view json, size_t lineNo, ReplayEnd& end, std::string& why) {
    const Json j = Json::parse(json, nullptr, false);
    const std::string where = fmt::format("line {}: end marker", lineNo);
    if (j.is_discarded() || !j.is_object()) {
        why = where + " is not a JSON object";
        return false;
    }
    // Checked first because Fields passes over absent keys, and a default left in the marker would
    // then be compared with the file as if it had been written there.
    for (const char* key : {"hashes", "frames", "fps"})
        if (!j.contains(key)) {
            why = fmt::format("{}: \"{}\" is missing", where, key);
            return false;
        }
    Fields f(j, where);
    f.integer<uint64_t>("hashes", 0, std::numeric_limits<uint64_t>::max(), end.hashes);
    f.integer<uint64_t>("frames", 0, std::numeric_limits<uint64_t>::max(), end.frames);
    f.real("fps", kMinFps, kMaxFps, false, end.fps);
    why = f.why();
    return f.ok();
}

// An empty text passes, so the caller checks the length itself.
bool IsHex(std::string_view s) {
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

/// Splits "<frame> hash <hex>": true when the line is a hash line at all (its second word is
/// "hash"), whether or not it is well formed.
bool SplitHashLine(std::string_view line, std::string_view words[4], size_t& count) {
    count = 0;
    size_t i = 0;
    // Stops at four words, enough to show that a line has more than the three it should. Entries
    // of `words` from `count` on are not set.
    while (i < line.size() && count < 4) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        // Blanks at the end of the line leave `i` equal to `start` and add no word.
        if (i > start) words[count++] = line.substr(start, i - start);
    }
    return count >= 2 && words[1] == "hash";
}

}  // namespace

bool ReadRecording(std::string_view text, std::string_view source, Recording& out,
                   std::string& why) {
    // Built here and moved to `out` at the very end, so a failed read leaves the caller's
    // recording untouched.
    Recording rec;
    std::string script;  // the event lines, with the others left empty to keep line numbers
    size_t lineNo = 0;
    bool ended = false;
    while (!text.empty()) {
        const size_t cut = text.find('\n');
        std::string_view line = text.substr(0, cut);
        // A newline at the end of the text leaves nothing to read and makes no extra line:
        // "a\nb\n" and "a\nb" both count two.
        text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
        ++lineNo;
        // Drops the carriage return of files with CRLF line ends, which would otherwise become
        // part of the last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Returns false so that a caller can set the message and leave in one statement.
        const auto at = [&](std::string_view what) {
            why = fmt::format("line {}: {}", lineNo, what);
            return false;
        };
        if (lineNo == 1) {
            if (line.substr(0, kHeaderTag.size()) != kHeaderTag)
                return at("no \"#!tarvok-replay\" header");
            if (!ReadHeader(line.substr(kHeaderTag.size()), rec.header, why)) return false;
            script += '\n';
            continue;
        }
        if (ended) {
            if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
            return at("a line after the end marker");
        }
        if (line.substr(0, kEndTag.size()) == kEndTag) {
            if (!ReadEnd(line.substr(kEndTag.size()), lineNo, rec.end, why)) return false;
            ended = true;
            continue;
        }
        if (line.substr(0, kHeaderTag.size()) == kHeaderTag) return at("a second header");
        std::string_view words[4];
        size_t count = 0;
        if (SplitHashLine(line, words, count)) {
            uint64_t frame = 0;
            // The number must fill the whole word: "12x" stops early and fails on `ptr`, and one
            // too large for 64 bits fails on `ec`.
            const auto r =
                std::from_chars(words[0].data(), words[0].data() + words[0].size(), frame);
            if (r.ec != std::errc() || r.ptr != words[0].data() + words[0].size() || count != 3 ||
                words[2].size() != 16 || !IsHex(words[2]))
                return at("bad hash line (expected \"<frame> hash <16 hex digits>\")");
            // Equal frames are refused too. The emplace below therefore always inserts, the map's
            // size equals the number of hash lines, and its last key is the frame read last; the
            // checks after the loop rely on this.
            if (!rec.hashes.empty() && frame <= rec.hashes.rbegin()->first)
                return at("hash frames must increase");
            rec.hashes.emplace(frame, std::string(words[2]));
            script += '\n';
            continue;
        }
        script += line;
        script += '\n';
    }
    // Tested before the end marker, since empty text has no marker either and would get the wrong
    // message.
    if (lineNo == 0) {
        why = "the file is empty";
        return false;
    }
    if (!ended) {
        why =
            "no end marker: the recording was cut short, or made by an earlier version of the "
            "game, which wrote none";
        return false;
    }
    // With three hash lines in the file and a count of 4 in the marker, the recording is refused.
    if (rec.end.hashes != rec.hashes.size()) {
        why = fmt::format("the end marker counts {} hashes but the file holds {}", rec.end.hashes,
                          rec.hashes.size());
        return false;
    }
    // The map is sorted, so looking at its last key is enough. A hash at the last frame itself is
    // allowed.
    if (!rec.hashes.empty() && rec.hashes.rbegin()->first > rec.end.frames) {
        why = fmt::format("a hash at frame {} after the last frame played ({})",
                          rec.hashes.rbegin()->first, rec.end.frames);
        return false;
    }
    // An exact comparison works because both values are read into floats by the same code. A
    // header without "fps" holds the default 60 here, so it agrees only with a run played at 60.
    if (rec.end.fps != rec.header.fps) {
        why = fmt::format("the header's fps ({}) differs from the {} fps the run was recorded at",
                          rec.header.fps, rec.end.fps);
        return false;
    }
    // The parser reports through a log, so it gets one of its own with echo off. A single line in
    // it counts as failure, and the first becomes the message.
    platform::Log log;
    log.setEcho(false);
    rec.events = platform::parseInputScript(script, source, log);
    if (!log.lines().empty()) {
        why = log.lines().front().text;
        return false;
    }
    out = std::move(rec);
    return true;
}

// Members keep the order they are added in. dump() without an indent writes no line breaks and
// escapes those inside texts, so the header stays on one line, as the line-by-line reader needs.
std::string FormatReplayHeader(const ReplayHeader& h) {
    ordered_json j;
    j["seed"] = h.seed;
    j["skill"] = h.skill;
    j["fps"] = h.fps;
    j["levels"] = h.levels;
    j["max_seconds"] = h.maxSeconds;
    j["frames"] = h.frames;
    j["autopilot"] = h.autopilot;
    j["ui_from_input"] = h.uiFromInput;
    j["debug"] = h.debug;
    j["assets_hash"] = h.assetsHash;
    j["store"] = StoreToJson(h.store);
    return std::string(kHeaderTag) + j.dump();
}

std::string FormatReplayHash(uint64_t frame, uint64_t hash) {
    // HashText pads to 16 digits, the exact length the reader demands.
    return fmt::format("{} hash {}", frame, HashText(hash));
}

std::string FormatReplayEnd(const ReplayEnd& end) {
    ordered_json j;
    j["hashes"] = end.hashes;
    j["frames"] = end.frames;
    j["fps"] = end.fps;
    return std::string(kEndTag) + j.dump();
}

std::string HashText(uint64_t hash) {
    // Leading zeros are kept: 255 becomes 00000000000000ff.
    return fmt::format("{:016x}", hash);
}

}  // namespace Tarvok::Run
