// The editor's level file: what it writes back, and what it refuses to open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editor/editor_level.hpp"
#include "editor/level_writer.hpp"
#include "editor_test_game.hpp"
#include "platform/io/whole_file.hpp"

namespace {

namespace fs = std::filesystem;
using Tarvok::Editor::EditorLevel;
using Tarvok::Editor::OpenLevel;

// Inputs made for these tests. One name the tests use, missing.json, has to stay absent from this
// folder.
const fs::path kHere = fs::path(TARVOK_SOURCE_DIR) / "tests/editor/files";

// Opens each level and writes it straight back with no edit between, so a difference in spacing,
// key order or number format fails. The folder is listed at run time: a new level is covered
// without a change here, and an entry that does not open as a level fails the test.
TEST(LevelWriter, EveryShippedLevelWrittenUnchangedIsTheSameBytes) {
    Tarvok::Content::Game game(editor_test::Options());
    game.engine().log().setEcho(false);
    int levels = 0;
    for (const auto& entry :
         fs::directory_iterator(fs::path(TARVOK_SOURCE_DIR) / "assets/levels")) {
        EditorLevel level;
        level.path = entry.path().string();
        const auto opened = OpenLevel(level, false, game.engine());
        ASSERT_TRUE(opened.ok) << level.path;
        EXPECT_TRUE(opened.warnings.empty()) << level.path;
        const std::optional<std::string> text = platform::readWholeFile(level.path);
        // Stops here on an unreadable file, since the next line dereferences the optional.
        ASSERT_TRUE(text);
        EXPECT_EQ(Tarvok::Editor::WriteLevelFile(level.objects), *text) << level.path;
        ++levels;
    }
    // With an empty folder the loop would check nothing and still pass.
    EXPECT_GT(levels, 0);
}

TEST(LevelWriter, KeepsRecordsTheKindCannotReadAsTheyWere) {
    // A refused record (a string where a number belongs) and text that is not an object are
    // written back as they came, so a save loses nothing of them.
    Tarvok::Content::Game game(editor_test::Options());
    game.engine().log().setEcho(false);
    EditorLevel level;
    level.path = (kHere / "odd_records.json").string();
    const auto opened = OpenLevel(level, false, game.engine());
    ASSERT_TRUE(opened.ok);
    // The odd records cost warnings, not errors: the level still opens.
    EXPECT_EQ(opened.warnings.size(), 2u);
    EXPECT_EQ(Tarvok::Editor::WriteLevelFile(level.objects), *platform::readWholeFile(level.path));
}

TEST(OpenLevel, RefusesWhatASaveWouldLoseOrOverwrite) {
    Tarvok::Content::Game game(editor_test::Options());
    game.engine().log().setEcho(false);
    // `create` goes to OpenLevel as its second argument, the --new of the messages; `told` is a
    // part of the first error.
    struct Case {
        const char* file;
        bool create;
        const char* told;
    };
    const Case cases[] = {
        {"unknown_template.json", false, "object 1: unknown template \"Windmill\""},
        {"not_a_level.json", false, "levelObjects: expected an array"},
        {"missing.json", false, "cannot be read (no such file; --new makes one)"},
        {"odd_records.json", true, "already exists; open it without --new"},
    };
    for (const Case& c : cases) {
        EditorLevel level;
        level.path = (kHere / c.file).string();
        const auto opened = OpenLevel(level, c.create, game.engine());
        EXPECT_FALSE(opened.ok) << c.file;
        ASSERT_FALSE(opened.errors.empty()) << c.file;
        // rfind from position 0 can match only at the start, so 0 means the message begins with
        // the level's path.
        EXPECT_EQ(opened.errors[0].rfind(level.path, 0), 0u) << opened.errors[0];
        EXPECT_NE(opened.errors[0].find(c.told), std::string::npos) << opened.errors[0];
    }
    // The path refused above opens as an empty level once `create` is true.
    EditorLevel fresh;
    fresh.path = (kHere / "missing.json").string();
    EXPECT_TRUE(OpenLevel(fresh, true, game.engine()).ok);
    EXPECT_TRUE(fresh.objects.empty());
}

}  // namespace
