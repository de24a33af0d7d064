/*
 * Checks a level's text by loading each usable record into a throwaway copy of its template and
 * running the checks of the kinds found on that copy. LevelEndProblems reads the file and hands
 * its text to LevelEndProblemsOfText, which does the work. Problems gather in one list, and a flag
 * carried across all records remembers whether something can end the run.
 */
#include "content/track/level_end_check.hpp"

#include <fmt/format.h>

#include "platform/engine/engine.hpp"
#include "platform/io/whole_file.hpp"
#include "platform/json/json_text.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"
#include "track/track_kinds.hpp"

namespace Tarvok::Content {

namespace {

using Tools::LevelEditor::ILevelObject;
using Tools::LevelEditor::LevelFileProblem;

// The parameters of one placed object as its kind reads them; empty when they are not text
// or an object (the level file reader reports that).
std::string ParametersOf(const platform::Json& item) {
    // Parameters may be stored as a string of JSON or as a plain object; both come out as text,
    // because LoadParameters takes text.
    auto p = item.find("ParametersJSON");
    if (p == item.end()) return {};
    if (p->is_string()) return p->get<std::string>();
    if (p->is_object()) return p->dump();
    return {};
}

}  // namespace

std::vector<LevelFileProblem> LevelEndProblems(const std::string& path, platform::Engine& engine) {
    const std::optional<std::string> text = platform::readWholeFile(path);
    if (!text) return {};
    return LevelEndProblemsOfText(*text, engine);
}

std::vector<LevelFileProblem> LevelEndProblemsOfText(std::string_view text,
                                                     platform::Engine& engine) {
    std::vector<LevelFileProblem> out;
    platform::JsonParseResult parsed = platform::parseJson(text);
    if (!parsed.ok || !parsed.value.is_object()) return out;
    auto list = parsed.value.find("levelObjects");
    if (list == parsed.value.end() || !list->is_array()) return out;

    const Tools::LevelEditor::KindRegistry& kinds = Runner::TrackKinds();
    // Stays true once one check has reported an end, and is looked at after the last record. An
    // empty list of objects therefore gives the one problem for the whole file.
    bool ends = false;
    int index = 0;
    for (const platform::Json& item : *list) {
        // Counted before the skips below, so the number stays the record's position in the file
        // even when earlier records are passed over.
        const int i = index++;
        if (!item.is_object()) continue;
        auto name = item.find("Object");
        if (name == item.end() || !name->is_string()) continue;
        const platform::Object* tpl = engine.templates().find(name->get<std::string>());
        if (tpl == nullptr) continue;
        bool active = true;
        if (auto a = item.find("ActiveSelf"); a != item.end() && a->is_boolean())
            active = a->get<bool>();

        // The record as the game would load it, on a stored (never live) copy.
        platform::Object& probe = engine.scene().instantiateStored(*tpl);
        const std::string json = ParametersOf(item);
        // A record without parameters, or a template without a level object, counts as loaded and
        // is checked with the template's own values. If LoadParameters reports anything, the
        // checks are skipped, as the copy may be half filled.
        auto* target = probe.getComponentInChildren<ILevelObject>();
        const bool loaded =
            json.empty() || target == nullptr || target->LoadParameters(json).empty();
        for (const Tools::LevelEditor::LevelKind& kind : kinds.kinds()) {
            if (!loaded || !kind.check) continue;
            const platform::Component* c = kind.findIn(probe);
            if (c == nullptr) continue;
            // The check writes straight into the result list and is told whether the record is
            // active.
            Tools::LevelEditor::KindCheck check(kind.name, i, active, out);
            kind.check(*c, check);
            ends = ends || check.endsRun();
        }
        // Destroyed after the last check, because the component pointers above point into the
        // copy.
        engine.scene().destroyImmediate(probe);
    }
    if (!ends)
        out.push_back({-1, fmt::format("no active {}: nothing ends the run before the end of "
                                       "the track",
                                       kinds.RunEnders())});
    return out;
}

}  // namespace Tarvok::Content
