// Edits through the editor, headless: placing snaps to the grid and starts from the template's
// record, every edit is one command that undo takes back exactly, the live copies follow the
// records, and saving marks the history.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/level_editor/authoring.hpp"
#include "editor/editor.hpp"
#include "editor/level_writer.hpp"
#include "editor_test_game.hpp"
#include "platform/io/whole_file.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/template_library.hpp"
#include "track/track_kinds.hpp"

namespace {

using Tarvok::Editor::Editor;
using Tarvok::Editor::EditorLevel;
using Tarvok::Editor::WriteLevelFile;

struct EditorFixture : ::testing::Test {
    Tarvok::Content::Game game{editor_test::Options()};
    std::unique_ptr<Editor> editor;
    void SetUp() override {
        game.engine().log().setEcho(false);
        EditorLevel level;
        level.path = (std::filesystem::path(::testing::TempDir()) / "edits.json").string();
        editor = std::make_unique<Editor>(game, std::move(level));
        editor->OpenEditScene();
    }
    std::string text() const { return WriteLevelFile(editor->objects()); }
    platform::Vec3 at(size_t i) const { return editor->objects()[i].RootTransfrom.LocalPosition; }
};

TEST_F(EditorFixture, PlacesOnTheGridFromTheTemplatesRecord) {
    ASSERT_TRUE(editor->Place("MultiplierGate", {1.3f, 0.0f, 10.6f}));
    ASSERT_TRUE(editor->Place("Finish", {-0.2f, 0.0f, 40.2f}));
    EXPECT_FALSE(editor->Place("Windmill", {0, 0, 0}));
    EXPECT_EQ(at(0), platform::Vec3(1.5f, 0.0f, 11.0f));
    EXPECT_EQ(at(1), platform::Vec3(0.0f, 0.0f, 40.0f));  // no "-0"
    EXPECT_EQ(editor->selection(), std::vector<size_t>{1});
    // The record is the template's, in full, floats written as the level files write them.
    EXPECT_NE(editor->objects()[0].ParametersJSON.find("\"valueClamp\": 50.0"), std::string::npos)
        << editor->objects()[0].ParametersJSON;
    EXPECT_TRUE(editor->problems().empty());
    // A template's placement hints give the height it is placed at.
    platform::Object* ball = game.engine().templates().find("CrackedBall");
    ASSERT_NE(ball, nullptr);
    ball->addComponent<Tarvok::Tools::LevelEditor::LevelObjectAttributes>().Height = 1.2f;
    ASSERT_TRUE(editor->Place("CrackedBall", {0.0f, 0.0f, 20.0f}));
    EXPECT_EQ(at(2), platform::Vec3(0.0f, 1.2f, 20.0f));
    // Each record has its live copy where the record says.
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_NE(editor->LiveCopy(i), nullptr);
        EXPECT_EQ(editor->LiveCopy(i)->node().localPosition(), at(i));
    }
}

TEST_F(EditorFixture, UndoTakesBackEachEditAndRedoDoesItAgain) {
    // Each step, then the level's text after it: undoing from the end passes through every
    // text in reverse order, redoing through them again.
    std::vector<std::string> texts{text()};
    auto step = [&](auto edit) {
        edit();
        texts.push_back(text());
    };
    step([&] { editor->Place("MultiplierGate", {-1.5f, 0, 10}); });
    step([&] { editor->Place("MultiplierGate", {1.5f, 0, 10}); });
    step([&] { editor->Place("CrackedBall", {0, 0, 20}); });
    step([&] {
        editor->Select({0, 1});
        editor->MoveSelection({0.2f, 0, 2.6f});
    });
    step([&] { editor->DuplicateSelection(); });
    step([&] {
        editor->Select({0, 2});
        editor->DeleteSelection();
    });
    step([&] { editor->ClearAll(); });
    EXPECT_EQ(editor->objects().size(), 0u);
    for (size_t i = texts.size() - 1; i-- > 0;) {
        editor->Undo();
        EXPECT_EQ(text(), texts[i]) << "after undoing step " << i + 1;
    }
    for (size_t i = 1; i < texts.size(); ++i) {
        editor->Redo();
        EXPECT_EQ(text(), texts[i]) << "after redoing step " << i;
    }
}

TEST_F(EditorFixture, MovesAndDuplicatesOnTheGrid) {
    editor->Place("MultiplierGate", {-1.5f, 0, 10});
    editor->Place("Money", {1.0f, 0, 12});
    editor->Select({0, 1});
    editor->MoveSelection({0.3f, 0, 2.4f});
    EXPECT_EQ(at(0), platform::Vec3(-1.0f, 0, 12));  // -1.2 snaps to -1
    EXPECT_EQ(at(1), platform::Vec3(1.5f, 0, 14));
    editor->DuplicateSelection();
    ASSERT_EQ(editor->objects().size(), 4u);
    EXPECT_EQ(editor->selection(), (std::vector<size_t>{2, 3}));
    EXPECT_EQ(at(2), platform::Vec3(-1.0f, 0, 13));
    EXPECT_EQ(editor->objects()[3].templateName, "Money");
    EXPECT_EQ(editor->LiveCopy(3)->node().localPosition(), at(3));
}

TEST_F(EditorFixture, InspectorEditsOfOneRecordUndoAsOne) {
    editor->Place("Obstacle", {0, 0, 10});
    const std::string placed = text();
    Tarvok::Editor::LevelObject edited = editor->objects()[0];
    for (const char* hp : {"3.0", "4.0", "5.0"}) {
        edited.ParametersJSON = std::string("{\"HP\": ") + hp + "}";
        editor->Replace(0, edited, "Edit Obstacle", "record 0");
    }
    EXPECT_NE(text().find("\"HP\": 5.0"), std::string::npos);
    editor->Undo();
    EXPECT_EQ(text(), placed);
}

TEST_F(EditorFixture, SavingWritesTheFileAndMarksTheHistory) {
    editor->Place("Finish", {0, 0, 30});
    EXPECT_TRUE(editor->level().history.modified());
    std::string message;
    ASSERT_TRUE(editor->Save(message)) << message;
    EXPECT_FALSE(editor->level().history.modified());
    EXPECT_EQ(*platform::readWholeFile(editor->level().path), text());
    editor->Place("Money", {0, 0, 10});
    EXPECT_TRUE(editor->level().history.modified());
    editor->Undo();
    EXPECT_FALSE(editor->level().history.modified());
    // A folder that does not exist: the save fails and says where.
    editor->level().path = "/nonexistent-folder/level.json";
    EXPECT_FALSE(editor->Save(message));
    EXPECT_NE(message.find("/nonexistent-folder/level.json"), std::string::npos) << message;
}

TEST_F(EditorFixture, ProblemsNameTheRecord) {
    // No finish: the level as a whole; a speed zone that stops the player: its record.
    editor->Place("SpeedModifier", {0, 0, 10});
    Tarvok::Editor::LevelObject zone = editor->objects()[0];
    zone.ParametersJSON = "{\"Multiplier\": 0.0}";
    editor->Replace(0, zone, "Edit", "");
    bool whole = false, record = false;
    for (const auto& p : editor->problems()) {
        whole |= p.objectIndex == -1;
        record |= p.objectIndex == 0;
    }
    EXPECT_TRUE(whole);
    EXPECT_TRUE(record);
}

}  // namespace

namespace {

TEST_F(EditorFixture, PaletteOffersEveryKindAndThePlacementStop) {
    const auto& palette = editor->palette();
    for (const auto& kind : Tarvok::Runner::TrackKinds().kinds())
        EXPECT_TRUE(std::any_of(palette.begin(), palette.end(), [&](const auto& entry) {
            return entry.kind == &kind;
        })) << kind.name;
    EXPECT_TRUE(std::any_of(palette.begin(), palette.end(), [](const auto& entry) {
        return entry.kind == nullptr && entry.templateName == "SecondArea";
    }));
    // Every entry places.
    for (const auto& entry : palette)
        EXPECT_TRUE(editor->Place(entry.templateName, {0, 0, 10})) << entry.templateName;
}

}  // namespace
