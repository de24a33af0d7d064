// The recording's reader: what it writes reads back, and a header outside the command line's
// limits, a damaged hash line or store value, a missing or mismatched end marker and a bad
// event are each refused with the line that holds them.
#include <gtest/gtest.h>

#include <string>

#include "run/replay_file.hpp"

namespace {

using Tarvok::Run::ReadRecording;
using Tarvok::Run::Recording;

// Wraps raw JSON member text in the first line of a recording. An empty argument gives {}, which
// the rows below use to reach refusals that come after the header, so no member is required to get
// that far.
std::string Header(const std::string& members) {
    return "#!tarvok-replay {" + members + "}\n";
}

const std::string kBody =
    "3 finger-down 1 270 240\n"
    "60 hash 00000000000000aa\n"
    "61 finger-move 1 280.5 240\n"
    "120 hash 00000000000000bb\n";
// Agrees with kBody: two hash lines, and a last frame of 130 that lies beyond the last hash at
// 120. The fps of 60 is what a header's own fps is compared with, so a row that sets 30 is
// refused.
const std::string kEnd = "#!tarvok-replay-end {\"hashes\":2,\"frames\":130,\"fps\":60.0}\n";

// Builds the text with the Format functions, except for the event line, which is written by hand.
// Those functions return a line without its newline, so each one is added here.
TEST(ReplayFile, WhatIsWrittenReadsBack) {
    Tarvok::Run::ReplayHeader h;
    // The largest unsigned 64-bit value, 2^64 - 1. A double cannot hold it exactly, so a reader
    // that took the seed through one would fail the comparison below.
    h.seed = 18446744073709551615ull;
    // This and the other fractions here (12.5 and 0.25) are exact in binary, which is why the
    // checks can use EXPECT_EQ and need no tolerance.
    h.skill = 0.5f;
    h.fps = 30.0f;
    // The top of the accepted range: the table below expects a refusal that names 1 to 100000.
    h.levels = 100000;
    h.maxSeconds = 12.5f;
    h.frames = 900;
    h.autopilot = false;
    h.uiFromInput = true;
    h.debug = {"Upgrades/Money=500"};
    h.assetsHash = "0123456789abcdef";
    // One entry of each kind, with the value in the slot for its kind and the other slots left at
    // zero or empty. The int is the lowest 32-bit value, and the text holds a space and a
    // non-ASCII letter.
    h.store = {{"Money", platform::StoredValue::Kind::Int, INT32_MIN, 0, ""},
               {"Volume", platform::StoredValue::Kind::Float, 0, 0.25f, ""},
               {"Name", platform::StoredValue::Kind::String, 0, 0, "ä b"}};
    Tarvok::Run::ReplayEnd end;
    end.hashes = 2;
    end.frames = 130;
    // Has to match h.fps, since a header and an end marker with different rates are refused. The
    // frames need no such match: 900 in the header and 130 here are accepted together.
    end.fps = 30.0f;
    const std::string text = Tarvok::Run::FormatReplayHeader(h) + "\n" +
                             "3 finger-down 1 270 240\n" + Tarvok::Run::FormatReplayHash(60, 0xaa) +
                             "\n" + Tarvok::Run::FormatReplayHash(120, 0xbb) + "\n" +
                             Tarvok::Run::FormatReplayEnd(end) + "\n";
    Recording rec;
    std::string why;
    // Stops the test on a refusal, because the lookups with at() further down would throw on a
    // recording that was not filled.
    ASSERT_TRUE(ReadRecording(text, "run.rec", rec, why)) << why;
    EXPECT_EQ(rec.header.seed, h.seed);
    EXPECT_EQ(rec.header.skill, 0.5f);
    EXPECT_EQ(rec.header.fps, 30.0f);
    EXPECT_EQ(rec.header.levels, 100000);
    EXPECT_EQ(rec.header.maxSeconds, 12.5f);
    EXPECT_EQ(rec.header.frames, 900);
    EXPECT_FALSE(rec.header.autopilot);
    EXPECT_TRUE(rec.header.uiFromInput);
    EXPECT_EQ(rec.header.debug, h.debug);
    EXPECT_EQ(rec.header.assetsHash, h.assetsHash);
    // Checked with ASSERT so that the indexing below cannot run past the end of a shorter list.
    ASSERT_EQ(rec.header.store.size(), 3u);
    EXPECT_EQ(rec.header.store[0].intValue, INT32_MIN);
    EXPECT_EQ(rec.header.store[1].floatValue, 0.25f);
    EXPECT_EQ(rec.header.store[2].stringValue, "ä b");
    EXPECT_EQ(rec.events.size(), 1u);
    // Hashes come back as text, padded to 16 hex digits: 0xaa was written and "00000000000000aa"
    // is read.
    EXPECT_EQ(rec.hashes.at(60), "00000000000000aa");
    EXPECT_EQ(rec.hashes.at(120), "00000000000000bb");
    EXPECT_EQ(rec.end.frames, 130u);
}

// Apart from the first row, each row has one defect and expects its message. Limits are probed
// from both sides where it matters: as a float, 1e39 is beyond the largest value (about 3.4e38)
// and 1e-300 rounds to 0, so neither may pass as a max_seconds above 0.
TEST(ReplayFile, RefusesWhatItCannotTrustNamingTheLine) {
    const struct {
        const char* name;
        std::string text;
        // Part of the expected message, not all of it, so a row may leave out the line prefix. An
        // empty text marks a recording that has to be accepted.
        const char* why;
    } cases[] = {
        {"a valid one", Header("\"fps\":60") + kBody + kEnd, ""},
        {"empty", "", "the file is empty"},
        {"no header", kBody + kEnd, "line 1: no \"#!tarvok-replay\" header"},
        {"cut short", Header("") + kBody, "no end marker: the recording was cut short"},
        {"hash lines removed", Header("") + "3 finger-down 1 270 240\n" + kEnd,
         "the end marker counts 2 hashes but the file holds 0"},
        {"a line after the end", Header("") + kBody + kEnd + "200 hash 00000000000000cc\n",
         "line 7: a line after the end marker"},
        {"end marker without fps",
         Header("") + kBody + "#!tarvok-replay-end {\"hashes\":2,\"frames\":130}\n",
         "line 6: end marker: \"fps\" is missing"},
        {"fps edited", Header("\"fps\":30") + kBody + kEnd,
         "the header's fps (30) differs from the 60 fps the run was recorded at"},
        {"fps 0", Header("\"fps\":0") + kBody + kEnd,
         "line 1: header: \"fps\" must be a number from 1 to 1000 (it is 0)"},
        {"fps -60", Header("\"fps\":-60") + kBody + kEnd,
         "\"fps\" must be a number from 1 to 1000"},
        {"fps 1e-6", Header("\"fps\":1e-6") + kBody + kEnd,
         "\"fps\" must be a number from 1 to 1000"},
        {"fps a text", Header("\"fps\":\"60\"") + kBody + kEnd, "(it is \"60\")"},
        {"levels 1e9", Header("\"levels\":1000000000") + kBody + kEnd,
         "\"levels\" must be a whole number from 1 to 100000 (it is 1000000000)"},
        {"levels 0", Header("\"levels\":0") + kBody + kEnd, "\"levels\" must be a whole number"},
        {"levels 2.5", Header("\"levels\":2.5") + kBody + kEnd,
         "\"levels\" must be a whole number"},
        {"levels an object", Header("\"levels\":{\"a\":[[[1]]]}") + kBody + kEnd,
         "(it is an object)"},
        {"skill 2", Header("\"skill\":2") + kBody + kEnd, "\"skill\" must be a number from 0 to 1"},
        {"max_seconds 0", Header("\"max_seconds\":0") + kBody + kEnd,
         "\"max_seconds\" must be a number above 0"},
        {"max_seconds 1e39", Header("\"max_seconds\":1e39") + kBody + kEnd,
         "\"max_seconds\" must be a number above 0"},
        {"max_seconds 1e-300", Header("\"max_seconds\":1e-300") + kBody + kEnd,
         "\"max_seconds\" must be a number above 0"},
        {"frames -1", Header("\"frames\":-1") + kBody + kEnd, "\"frames\" must be a whole number"},
        {"seed -1", Header("\"seed\":-1") + kBody + kEnd, "\"seed\" must be a whole number"},
        {"debug not texts", Header("\"debug\":[1]") + kBody + kEnd,
         "\"debug\" must be a list of texts"},
        {"store int beyond 32 bits",
         Header("\"store\":[{\"key\":\"Money\",\"int\":5000000000}]") + kBody + kEnd,
         "line 1: header: bad \"store\" value 1"},
        {"store float beyond a float",
         Header("\"store\":[{\"key\":\"V\",\"float\":1e308}]") + kBody + kEnd,
         "bad \"store\" value 1"},
        {"header not an object", "#!tarvok-replay [1]\n" + kBody + kEnd,
         "line 1: the header is not a JSON object"},
        {"bad hash digits",
         Header("") + "60 hash 00000000000000zz\n120 hash 00000000000000bb\n" + kEnd,
         "line 2: bad hash line"},
        {"hash frames going back",
         Header("") + "120 hash 00000000000000aa\n60 hash 00000000000000bb\n" + kEnd,
         "line 3: hash frames must increase"},
        {"a hash after the last frame",
         Header("") + "60 hash 00000000000000aa\n600 hash 00000000000000bb\n" + kEnd,
         "a hash at frame 600 after the last frame played (130)"},
        {"a non-finite event", Header("") + kBody + "125 finger-move 1 nan 3\n" + kEnd,
         "run.rec:6: \"nan\" is not a finite number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each row, so that no message or data from an earlier refusal can satisfy a
        // later check.
        Recording rec;
        std::string why;
        const bool ok = ReadRecording(c.text, "run.rec", rec, why);
        // Acceptance is expected exactly when the row names no message, so a bad recording that is
        // read without complaint fails here.
        EXPECT_EQ(ok, std::string(c.why).empty()) << why;
        // Searching for an empty text succeeds at position 0, so this check says nothing about the
        // valid row; the one above decides it.
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

}  // namespace
