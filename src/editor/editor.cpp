/*
 * Edits a level as a list of records and shows it as live copies in a scene of its own. An edit
 * builds a command of record changes for Do, which applies it through the history and then
 * rebuilds the copies and the problem list; Undo and Redo end in the same rebuild. The records are
 * therefore the source and the scene is derived from them. live_ runs parallel to the record list
 * and selection_ holds positions in it, so both must follow when it changes.
 */
#include "editor/editor.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "cards/second_area_controller.hpp"
#include "content/game.hpp"
#include "content/game_scene.hpp"
#include "core/level_editor/authoring.hpp"
#include "core/level_editor/level_editor.hpp"
#include "core/level_editor/level_kind.hpp"
#include "core/main/core.hpp"
#include "core/main/game_data.hpp"
#include "editor/level_writer.hpp"
#include "editor/record_json.hpp"
#include "platform/engine/engine.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "track/track_kinds.hpp"

namespace Tarvok::Editor {

namespace {

using Tools::LevelEditor::ILevelObject;
using Tools::LevelEditor::LevelKind;

void Apply(platform::Node& node, const Tools::LevelEditor::TransformInfo& t) {
    node.setLocal(t.LocalPosition, t.LocalRotation, t.LocalScale);
}

// The template's parameters as a placed copy of it saves them: a new record starts as the
// template was made.
std::string TemplateParameters(platform::Engine& engine, const platform::Object& tpl) {
    if (tpl.getComponentInChildren<ILevelObject>() == nullptr) return {};
    platform::Object& probe = engine.scene().instantiateStored(tpl);
    std::string text;
    if (auto* target = probe.getComponentInChildren<ILevelObject>())
        text = target->SaveParameters();
    engine.scene().destroyImmediate(probe);
    return text;
}

// Lists the templates by kind, in the kinds' own order, and by name within a kind. A template that
// no kind recognises is left out unless it holds a SecondAreaController, which gets an entry with
// a null kind.
std::vector<PaletteEntry> BuildPalette(const platform::TemplateLibrary& templates) {
    std::vector<std::string> names = templates.names();
    std::sort(names.begin(), names.end());
    std::vector<PaletteEntry> out;
    for (const LevelKind& kind : Runner::TrackKinds().kinds())
        for (const std::string& name : names)
            if (platform::Object* tpl = templates.find(name); tpl && kind.findIn(*tpl))
                out.push_back({name, &kind});
    // The placement stop carries no level record, but a level needs one to place cards.
    for (const std::string& name : names)
        if (platform::Object* tpl = templates.find(name);
            tpl && tpl->getComponentInChildren<Runner::SecondAreaController>())
            out.push_back({name, nullptr});
    return out;
}

}  // namespace

Editor::Editor(Content::Game& game, EditorLevel level) : game_(game), level_(std::move(level)) {
    palette_ = BuildPalette(engine().templates());
    // The palette offers what the level holds too (a bullet catcher, say), so it can be placed
    // again.
    for (const LevelObject& lo : level_.objects)
        if (std::none_of(palette_.begin(), palette_.end(),
                         [&](const PaletteEntry& e) { return e.templateName == lo.templateName; }))
            palette_.push_back({lo.templateName, KindOf(lo)});
    Content::GameOptions options = game.options();
    options.autopilot = false;
    options.uiFromInput = false;
    const Content::GameConfig config = game.config();
    // The builder keeps `this` and runs when the scene is loaded, so the editor must live as long
    // as that scene can be loaded; the config and options are copies.
    engine().registerScene(kEditSceneIndex, [this, config, options](platform::Engine& e) {
        Content::BuildGameScene(e, config, options);
        platform::Scene& scene = e.scene();
        // Nobody plays while the level is edited: the records are placed below, not by the
        // level manager, and the editor's camera replaces the game's.
        for (const char* name : {"LevelManager", "HUD", "Main Camera", "Run Camera", "Tutorial"})
            if (platform::Object* o = scene.find(name)) o->setActive(false);
        // The player stays (track objects look for one) but far behind the track's start,
        // where nothing it could touch stands.
        if (Main::GameData* data = Main::CORE::DATA.get())
            if (platform::Object* p = data->player.get()) p->node().setPosition({0, 0, -1000});
        platform::Object& cam = scene.createObject("Editor Camera");
        auto& c = cam.addComponent<platform::Camera>();
        c.farClip = 1000.0f;
        camera_ = platform::Ref<platform::Object>(cam);
        view.Place(cam.node());
    });
    // The view starts 10 units past the first record along z, so a level that begins at z 40 opens
    // at 50; an empty level keeps the default view.
    if (!level_.objects.empty()) {
        view.z = level_.objects.front().RootTransfrom.LocalPosition.z + 10.0f;
        cursorZ = 0.0f;
    }
}

platform::Engine& Editor::engine() {
    return game_.engine();
}

// The scene must be loaded first, because BuildLive looks for the loader and its parent object in
// it.
void Editor::OpenEditScene() {
    engine().loadSceneNow(kEditSceneIndex);
    BuildLive();
    problems_ = CheckRecords(level_.objects, engine());
}

platform::Camera* Editor::camera() const {
    platform::Object* o = camera_.get();
    return o ? o->getComponent<platform::Camera>() : nullptr;
}

Tools::LevelEditor::LevelEditor* Editor::loader() const {
    return game_.engine().scene().findObjectOfType<Tools::LevelEditor::LevelEditor>();
}

// Gives the first track kind that recognises the record's template, or null. The answer is cached
// by template pointer, a null one too, so a template without a kind is searched once.
const LevelKind* Editor::KindOf(const LevelObject& record) const {
    platform::Object* tpl = record.Object.get();
    if (tpl == nullptr) return nullptr;
    auto [it, added] = kindOfTemplate_.try_emplace(tpl, nullptr);
    if (added)
        for (const LevelKind& kind : Runner::TrackKinds().kinds())
            if (kind.findIn(*tpl)) {
                it->second = &kind;
                break;
            }
    return it->second;
}

// The records placed as the loader places them (template copy, parameters, active flag,
// placement of the copy and of its first child), keeping a reference to each copy so that the
// view can move it while it is dragged.
void Editor::BuildLive() {
    live_.clear();
    Tools::LevelEditor::LevelEditor* l = loader();
    if (l == nullptr) return;
    l->Clear();
    platform::Object* parent = l->levelParent.get();
    if (parent == nullptr) return;
    platform::Scene& scene = engine().scene();
    for (const LevelObject& lo : level_.objects) {
        platform::Object* tpl = lo.Object.get();
        if (tpl == nullptr) {
            // An empty entry keeps live_[i] paired with record i, which LiveCopy relies on.
            live_.emplace_back();
            continue;
        }
        platform::Object& copy = scene.instantiate(*tpl, parent);
        copy.setName(tpl->name());
        platform::Ref<platform::Object> ref(copy);
        if (auto* target = copy.getComponentInChildren<ILevelObject>())
            target->LoadParameters(lo.ParametersJSON);  // its problems are in the list
        // Loading parameters may destroy the copy, so the reference is tested before the copy is
        // used again.
        if (!ref) {
            live_.emplace_back();
            continue;
        }
        copy.setActive(lo.ActiveSelf);
        Apply(copy.node(), lo.RootTransfrom);
        if (copy.childCount() > 0) Apply(copy.child(0).node(), lo.ChildTransfrom);
        live_.push_back(ref);
    }
}

platform::Object* Editor::LiveCopy(size_t index) const {
    return index < live_.size() ? live_[index].get() : nullptr;
}

// Brings everything derived from the records up to date after a change to the list. The copies are
// made anew, so a pointer taken from LiveCopy before an edit must be fetched again.
void Editor::RecordsChanged() {
    // A selection past the end (after an undo of a placement) loses those indexes.
    selection_.erase(std::remove_if(selection_.begin(), selection_.end(),
                                    [&](size_t i) { return i >= level_.objects.size(); }),
                     selection_.end());
    BuildLive();
    problems_ = CheckRecords(level_.objects, engine());
}

void Editor::Do(EditCommand command) {
    level_.history.Do(level_.objects, std::move(command));
    RecordsChanged();
}

bool Editor::Place(const std::string& templateName, platform::Vec3 at) {
    platform::Object* tpl = engine().templates().find(templateName);
    if (tpl == nullptr) return false;
    LevelObject lo;
    lo.Object = platform::Ref<platform::Object>(tpl);
    lo.templateName = templateName;
    lo.fileIndex = 0;
    lo.ParametersJSON = TemplateParameters(engine(), *tpl);
    if (const LevelKind* kind = KindOf(lo); kind && kind->makeRecord) {
        // Written as the level files write records (whole floats keep their ".0").
        std::unique_ptr<Tools::LevelEditor::KindRecord> record = kind->makeRecord();
        if (record->Load(lo.ParametersJSON).ok) lo.ParametersJSON = RecordText(record->Fields());
    }
    // The template's placement hints give the height it stands at (a ball by its centre).
    float height = tpl->node().localPosition().y;
    if (auto* hints = tpl->getComponent<Tools::LevelEditor::LevelObjectAttributes>())
        height = hints->Height;
    // The y of `at` is not used: the height comes from the hints, or from the template when it has
    // none.
    const platform::Vec3 p = grid.Apply({at.x, height, at.z});
    lo.RootTransfrom.LocalPosition = p;
    lo.RootTransfrom.LocalRotation = tpl->node().localRotation();
    lo.RootTransfrom.LocalScale = tpl->node().localScale();
    if (tpl->childCount() > 0) {
        const platform::Node& child = tpl->child(0).node();
        lo.ChildTransfrom = {child.localPosition(), child.localRotation(), child.localScale()};
    }
    const size_t index = level_.objects.size();
    EditCommand c;
    c.label = "Place " + templateName;
    c.changes.push_back({index, std::nullopt, std::move(lo)});
    Do(std::move(c));
    selection_ = {index};
    return true;
}

void Editor::MoveSelection(platform::Vec3 delta) {
    if (selection_.empty()) return;
    EditCommand c;
    c.label = selection_.size() == 1 ? "Move " + level_.objects[selection_[0]].templateName
                                     : fmt::format("Move {} objects", selection_.size());
    for (size_t i : selection_) {
        LevelObject after = level_.objects[i];
        platform::Vec3& p = after.RootTransfrom.LocalPosition;
        const platform::Vec3 moved = grid.Apply(p + delta);
        // The whole new position goes through the grid, not just the delta, so an object that
        // stood off the grid lands on it. The snapped y is dropped to keep the object's height.
        p = {moved.x, p.y, moved.z};
        c.changes.push_back({i, level_.objects[i], std::move(after)});
    }
    Do(std::move(c));
}

void Editor::DeleteSelection() {
    if (selection_.empty()) return;
    std::vector<size_t> order = selection_;
    // Deleting 1 and 3 is recorded as 3, then 1; the other order would make the second index hit
    // what was record 4.
    std::sort(order.rbegin(), order.rend());  // from the back, so indexes stay valid
    EditCommand c;
    c.label = order.size() == 1 ? "Delete " + level_.objects[order[0]].templateName
                                : fmt::format("Delete {} objects", order.size());
    for (size_t i : order)
        c.changes.push_back({i, level_.objects[i], std::nullopt});
    // Cleared before the rebuild, since the old indexes would now point at records that moved up.
    selection_.clear();
    Do(std::move(c));
}

void Editor::DuplicateSelection() {
    if (selection_.empty()) return;
    EditCommand c;
    c.label = selection_.size() == 1 ? "Duplicate " + level_.objects[selection_[0]].templateName
                                     : fmt::format("Duplicate {} objects", selection_.size());
    std::vector<size_t> copies;
    // Copies shift along z by the grid's step, or by 1 when the grid is off or its step is not
    // positive.
    const float step = grid.on && grid.along > 0.0f ? grid.along : 1.0f;
    for (size_t i : selection_) {
        LevelObject copy = level_.objects[i];
        copy.RootTransfrom.LocalPosition.z += step;
        // Changes apply in order, so earlier copies count: with 5 records, two copies go to 5 and
        // 6.
        const size_t at = level_.objects.size() + copies.size();
        c.changes.push_back({at, std::nullopt, std::move(copy)});
        copies.push_back(at);
    }
    Do(std::move(c));
    selection_ = copies;
}

// Swaps one record as a single command. Successive calls with the same index and non-empty
// mergeKey can join into one undo step; an index past the end is ignored.
void Editor::Replace(size_t index, LevelObject record, const std::string& label,
                     const std::string& mergeKey) {
    if (index >= level_.objects.size()) return;
    EditCommand c;
    c.label = label;
    c.mergeKey = mergeKey;
    c.changes.push_back({index, level_.objects[index], std::move(record)});
    Do(std::move(c));
}

void Editor::ClearAll() {
    if (level_.objects.empty()) return;
    EditCommand c;
    c.label = "Clear the level";
    // Counting down keeps each index valid as the list shrinks, and testing before the decrement
    // lets the unsigned counter stop at 0. With 3 records it gives 2, 1, 0.
    for (size_t i = level_.objects.size(); i-- > 0;)
        c.changes.push_back({i, level_.objects[i], std::nullopt});
    selection_.clear();
    Do(std::move(c));
}

void Editor::Undo() {
    if (level_.history.Undo(level_.objects)) RecordsChanged();
}

void Editor::Redo() {
    if (level_.history.Redo(level_.objects)) RecordsChanged();
}

// Sorted because IsSelected does a binary search, and free of duplicates because a repeated index
// would delete or copy twice. The indexes must be below the record count, since the edits use them
// unchecked. Sealing keeps later edits from merging with those made before the selection changed.
void Editor::Select(std::vector<size_t> indexes) {
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    selection_ = std::move(indexes);
    level_.history.Seal();
}

bool Editor::IsSelected(size_t index) const {
    return std::binary_search(selection_.begin(), selection_.end(), index);
}

// Writes the text to a temporary file beside the level and renames it over the level, so a failed
// write leaves the old file in place. Remaining problems do not stop a save; the message counts
// them.
bool Editor::Save(std::string& message) {
    const std::string text = WriteLevelFile(level_.objects);
    const std::string temporary = level_.path + ".saving";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing before the test brings buffered write errors to light while the level file is
        // still untouched.
        out.flush();
        if (!out) {
            message = fmt::format("{}: cannot be written; the file is unchanged", temporary);
            std::error_code ec;
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::error_code ec;
    // The stream has gone out of scope here, so the file is closed before it is renamed.
    std::filesystem::rename(temporary, level_.path, ec);
    if (ec) {
        // The message is built before the removal, which overwrites `ec`.
        message = fmt::format("{}: cannot be written ({}); the file is unchanged", level_.path,
                              ec.message());
        std::filesystem::remove(temporary, ec);
        return false;
    }
    // Marked once the rename has succeeded, so a failed save leaves the modified state as it was.
    level_.history.MarkSaved();
    message = problems_.empty()
                  ? fmt::format("Saved {} ({} objects)", level_.path, level_.objects.size())
                  : fmt::format("Saved {} ({} objects) with {} problems", level_.path,
                                level_.objects.size(), problems_.size());
    return true;
}

}  // namespace Tarvok::Editor
