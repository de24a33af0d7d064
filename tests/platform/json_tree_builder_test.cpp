// The tree builder behind parseJson reads as the library's own parse does (the same values and
// key order, a repeated key in its first place with its last value, the same refusals and
// messages), in objects small and large, and on the public conformance suite.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/io/whole_file.hpp"
#include "platform/json/json_text.hpp"

using namespace platform;

namespace {

// What the library's parse makes of `text`: the tree, or its message without the tag.
JsonParseResult libraryParse(const std::string& text) {
    JsonParseResult r;
    try {
        r.value = Json::parse(text);
        r.ok = true;
    } catch (const Json::exception& e) {
        std::string what = e.what();
        r.message = what.substr(what.find("] ") + 2);
    }
    return r;
}

::testing::AssertionResult readsAsTheLibrary(const std::string& text) {
    const JsonParseResult ours = parseJson(text);
    // Deep nesting is refused before any parser runs.
    if (!ours.ok && ours.message.find("nesting deeper") == 0) return ::testing::AssertionSuccess();
    const JsonParseResult theirs = libraryParse(text);
    if (ours.ok != theirs.ok)
        return ::testing::AssertionFailure()
               << (ours.ok ? "accepted; the library says " + theirs.message
                           : "refused (" + ours.message + "); the library accepts it");
    if (!ours.ok) {
        if (ours.message != theirs.message)
            return ::testing::AssertionFailure()
                   << "says \"" << ours.message << "\", the library \"" << theirs.message << "\"";
        return ::testing::AssertionSuccess();
    }
    if (ours.value != theirs.value || ours.value.dump() != theirs.value.dump())
        return ::testing::AssertionFailure()
               << "reads " << ours.value.dump() << ", the library " << theirs.value.dump();
    return ::testing::AssertionSuccess();
}

std::string manyKeys(int n, const std::string& extra) {
    std::string text = "{";
    for (int i = 0; i < n; ++i)
        text += "\"k" + std::to_string(i % 17) + "_" + std::to_string(i) +
                "\": " + std::to_string(i) + ",";
    return text + extra + "}";
}

}  // namespace

TEST(JsonTreeBuilder, ReadsAsTheLibrarysOwnParse) {
    const std::string cases[] = {
        R"({"b": 1, "a": [true, null, {"z": -1, "y": 2.5e3}], "c": "\u00e9\n"})",
        "[]",
        "{}",
        "  7 ",
        R"("text")",
        R"([[[], {}], [{"a": {"b": {}}}]])",
        // Repeated keys: first place, last value; in small objects and in sorted large ones.
        R"({"a": 1, "b": 2, "a": 3})",
        R"({"a": 1, "a": 2, "a": {"x": 1}, "b": 0, "a": [4]})",
        R"({"x": {"a": 1, "a": 2}, "x": {"b": 3}})",
        manyKeys(40, R"("k3_3": "again", "k3_3": "last")"),
        manyKeys(200, R"("k0_0": {"k": 1, "k": 2})"),
        manyKeys(5000, R"("z": 1)"),
        // Refusals, with the library's messages.
        "",
        "{\"a\": 1,}",
        "[1, 2",
        "{\"a\" 1}",
        "[1e400]",
        "[01]",
        "[1] x",
        "\"\\uD800\"",
        std::string(70, '['),
    };
    for (const std::string& text : cases)
        EXPECT_TRUE(readsAsTheLibrary(text)) << text.substr(0, 200);
}

TEST(JsonTreeBuilder, AgreesWithTheLibraryOnTheConformanceSuite) {
    const std::filesystem::path suite =
        std::filesystem::path(TARVOK_SHARED_DIR) / "testdata/json-test-suite/test_parsing";
    if (!std::filesystem::is_directory(suite))
        GTEST_SKIP() << "no JSON conformance suite at " << suite;
    for (const auto& entry : std::filesystem::directory_iterator(suite)) {
        const std::string t = platform::readWholeFile(entry.path()).value_or(std::string());
        // NUL bytes are refused before either parser sees them.
        if (t.find('\0') != std::string::npos) continue;
        EXPECT_TRUE(readsAsTheLibrary(t)) << entry.path().filename();
    }
}
