// The quick JSON reader against the full parser: whatever it accepts reads the same, to the
// kind of each number and the text of a pretty print; whatever the full parser refuses, it
// refuses too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/io/whole_file.hpp"
#include "platform/json/json_doc.hpp"

using namespace platform;

namespace {

std::string fileText(const std::filesystem::path& path) {
    return readWholeFile(path).value_or(std::string());
}

// Same tree, the same kind at every place (an unsigned 1, a signed -1 and a float 1.0 all
// differ), keys in the same order.
::testing::AssertionResult sameTree(const Json& a, const Json& b, const std::string& at = "$") {
    if (a.type() != b.type())
        return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
    if (a.is_object()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": sizes differ";
        auto ia = a.begin();
        auto ib = b.begin();
        for (; ia != a.end(); ++ia, ++ib) {
            if (ia.key() != ib.key())
                return ::testing::AssertionFailure()
                       << at << ": key " << ia.key() << " vs " << ib.key();
            if (auto r = sameTree(*ia, *ib, at + "." + ia.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": sizes differ";
        for (size_t i = 0; i < a.size(); ++i)
            if (auto r = sameTree(a[i], b[i], at + "[" + std::to_string(i) + "]"); !r) return r;
        return ::testing::AssertionSuccess();
    }
    if (a != b)
        return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
    return ::testing::AssertionSuccess();
}

// What the quick reader says of `text`: refused, or the same as the full parser.
::testing::AssertionResult agrees(const std::string& text, bool* accepted = nullptr) {
    JsonDoc doc;
    const bool ok = doc.parse(text);
    if (accepted) *accepted = ok;
    JsonParseResult full = parseJson(text);
    if (!ok) return ::testing::AssertionSuccess();
    if (!full.ok)
        return ::testing::AssertionFailure()
               << "accepted what the full parser refuses (" << full.message << ")";
    if (auto r = sameTree(toJsonTree(doc.root()), full.value); !r) return r;
    if (dumpJson(doc.root(), 4) != full.value.dump(4))
        return ::testing::AssertionFailure()
               << "prints " << dumpJson(doc.root(), 4) << " where the full parser prints "
               << full.value.dump(4);
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(JsonDoc, ReadsAsTheFullParserOrLeavesTheTextToIt) {
    struct Case {
        std::string text;
        bool quick;  // the quick reader takes it (else the full parser does, or refuses it)
    };
    const std::string deep64 = std::string(63, '[') + "{}" + std::string(63, ']');
    const std::string deep65 = std::string(64, '[') + "{}" + std::string(64, ']');
    const Case cases[] = {
        {R"({"a": 1, "b": -2, "c": 1.5, "d": "x\"y\\z\/\b\f\n\r\t", "e": [true, false, null],
            "f": {}, "g": [], "h": {"i": [{"j": 0.1}]}})",
         true},
        {"  \r\n\t 7 \n", true},
        // Number kinds at the edges of 64 bits: past them the full parser reads a double.
        {"[18446744073709551615, -9223372036854775808, 999999999999999999,"
         " 9999999999999999999]",
         true},
        {"[0, -0.0, 0e0, 1E+2, 1e-2, 2.5e-3, -0e1]", true},
        {"[18446744073709551616]", false},
        {"[-9223372036854775809]", false},
        {"[123456789012345678901234567890]", false},
        {"[-0, 0]", false},
        {"{\"a\": -0}", false},
        {"[3.4028235e38, 1.7976931348623157e308, 4.9e-324]", true},
        // Doubles rounded as strtod rounds them, on either side of the short way.
        {"[0.1, 4.35, 2.5e-3, 1e22, 1e23, 9007199254740993, 9007199254740993.0, 0.3e1,"
         " 0.30000000000000004, 123.456e-10, 8.0000000000000001, 1234567890123456789.5,"
         " 0.0000000000000000000001, 5e-22, 5e-23, 0.1e-21, -1.5, 100e-2, 0e999]",
         true},
        {"{\"\": \"\", \"a b\": \"\\\\\"}", true},
        {"{\"k\": \"\x7f\"}", true},
        {R"(["\u00e9", "\ud83d\ude00"])", true},
        {"[\"\xc3\xa9\"]", true},
        {deep64, true},
        // Accepted by the full parser only.
        {"\xef\xbb\xbf{}", false},
        {R"({"a": 1, "a": 2})", false},
        {R"({"a": 1, "b": 2, "c": 3, "d": 4, "e": 5, "f": 6, "g": 7, "h": 8, "i": 9, "j": 10,
            "k": 11, "l": 12, "m": 13, "a": 14})",
         false},
        {"[1e400]", false},
        // Refused by both.
        {deep65, false},
        {"", false},
        {"   ", false},
        {"{\"a\": 1,}", false},
        {"[1,]", false},
        {"[01]", false},
        {"[1.]", false},
        {"[.5]", false},
        {"[+1]", false},
        {"[-]", false},
        {"[1e]", false},
        {"[1e+]", false},
        {"{\"a\" 1}", false},
        {"{a: 1}", false},
        {"[tru]", false},
        {"[nul]", false},
        {"[1] x", false},
        {"[1][2]", false},
        {"\"abc", false},
        {"[\"a\x01\"]", false},
        {R"(["\q"])", false},
        {R"(["\u12"])", false},
        {std::string("[1]\0", 4), false},
        {std::string("[\"a\0b\"]", 7), false},
        {"{\"a\":1 \"b\":2}", false},
        {"[1 2]", false},
        {"'a'", false},
    };
    for (const Case& c : cases) {
        bool accepted = false;
        EXPECT_TRUE(agrees(c.text, &accepted)) << c.text;
        EXPECT_EQ(accepted, c.quick) << c.text;
    }
}

TEST(JsonDoc, LooksUpMembersAndWalksInTextOrder) {
    const std::string text = R"({"z": [10, -20, 30.5], "a": {"k": "v"}, "m": "\"q\""})";
    JsonDoc doc;
    ASSERT_TRUE(doc.parse(text));
    JsonValue root = doc.root();
    ASSERT_TRUE(root.isObject());
    EXPECT_EQ(root.size(), 3u);
    std::string keys;
    root.forEachMember([&](std::string_view k, JsonValue) { keys += k; });
    EXPECT_EQ(keys, "zam");
    JsonValue z = root.find("z");
    ASSERT_TRUE(z && z.isArray());
    std::vector<double> values;
    z.forEachElement([&](size_t, JsonValue e) { values.push_back(e.asDouble()); });
    EXPECT_EQ(values, (std::vector<double>{10, -20, 30.5}));
    EXPECT_FALSE(z.find("0"));  // not an object: no member
    EXPECT_TRUE(root.find("a").find("k").isString());
    EXPECT_EQ(root.find("a").find("k").asString(), "v");
    EXPECT_EQ(root.find("m").asString(), "\"q\"");
    EXPECT_FALSE(root.find("missing"));
    EXPECT_STREQ(root.find("z").describe(), "an array");

    // A doc parsed again forgets the old text; a refused parse holds no value.
    EXPECT_TRUE(doc.parse("[1, 2]"));
    EXPECT_EQ(doc.root().size(), 2u);
    EXPECT_FALSE(doc.parse("[1, 2"));
    EXPECT_FALSE(doc.root());
}

// Every case of the public JSON conformance suite: the quick reader refuses what must be
// refused and reads the rest as the full parser does.
TEST(JsonDoc, AgreesWithTheFullParserOnTheConformanceSuite) {
    const std::filesystem::path suite =
        std::filesystem::path(TARVOK_SHARED_DIR) / "testdata/json-test-suite/test_parsing";
    if (!std::filesystem::is_directory(suite))
        GTEST_SKIP() << "no JSON conformance suite at " << suite;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(suite)) {
        const std::string name = entry.path().filename().string();
        bool accepted = false;
        EXPECT_TRUE(agrees(fileText(entry.path()), &accepted)) << name;
        if (name[0] == 'n') {
            EXPECT_FALSE(accepted) << name << " should be refused";
        }
        ++files;
    }
    EXPECT_GT(files, 300);
}

// The game's own data files are what the quick reader is for: it takes every one of them.
TEST(JsonDoc, ReadsEveryShippedDataFile) {
    int shipped = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::string(TARVOK_SOURCE_DIR) + "/assets")) {
        if (entry.path().extension() != ".json") continue;
        bool accepted = false;
        EXPECT_TRUE(agrees(fileText(entry.path()), &accepted)) << entry.path();
        EXPECT_TRUE(accepted) << entry.path();
        ++shipped;
    }
    EXPECT_GT(shipped, 24);
}
