/*
 * Turns a level asset into live objects under the level parent, and reads such objects back into
 * level data. LoadData empties the parent, then takes the list in order: copy the template, hand
 * over the parameters, set activity and placements. Capture makes the opposite trip and finds each
 * template again by the name LoadData gave the copy. Both depend on levelParent and do no more
 * than return when it is gone.
 */
#include "core/level_editor/level_editor.hpp"

#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/template_library.hpp"

namespace Tarvok::Tools::LevelEditor {

namespace {
void apply(platform::Node& node, const TransformInfo& t) {
    node.setLocal(t.LocalPosition, t.LocalRotation, t.LocalScale);
}
TransformInfo capture(const platform::Node& node) {
    return {node.localPosition(), node.localRotation(), node.localScale()};
}
}  // namespace

void LevelEditor::LoadData() {
    // Without level data the objects already placed stay; Clear is reached only when there is
    // something to build.
    if (!levelData) return;
    Clear();
    platform::Object* parent = levelParent.get();
    if (parent == nullptr) {
        engine().log().error("LevelEditor: no level parent; the level is not built");
        return;
    }
    // Keep the asset alive for the whole build even if a callback swaps it.
    std::shared_ptr<const LevelData> data = levelData;
    int index = 0;
    for (const LevelObject& lo : data->levelObjects) {
        // Objects read from a file had their problems reported once, when the file was read,
        // under their index in the file; the objects it dropped are not in this list.
        const int i = lo.fileIndex >= 0 ? lo.fileIndex : index;
        const bool reported = lo.fileIndex >= 0;
        // Counted before any skip, so an object not read from a file is reported under its true
        // position in the list.
        ++index;
        platform::Object* tpl = lo.Object.get();
        if (tpl == nullptr) {
            if (!reported)
                engine().log().errorf("{}: object {}: unknown template \"{}\"", data->path(), i,
                                      lo.templateName);
            continue;
        }
        platform::Object& copy = scene().instantiate(*tpl, levelParent.get());
        copy.setName(tpl->name());
        // LoadParameters may destroy the copy, so a safe reference is taken first and tested
        // before the copy is touched again.
        platform::Ref<platform::Object> ref(copy);
        if (auto* target = copy.getComponentInChildren<ILevelObject>()) {
            std::string problem = target->LoadParameters(lo.ParametersJSON);
            if (!problem.empty() && !reported)
                engine().log().errorf("{}: object {}: ParametersJSON of \"{}\": {}", data->path(),
                                      i, tpl->name(), problem);
        }
        if (!ref) continue;  // its parameters destroyed it
        copy.setActive(lo.ActiveSelf);
        // Placed after the parameters are loaded, so the level's placement has the last word on
        // these nodes.
        apply(copy.node(), lo.RootTransfrom);
        if (copy.childCount() > 0) apply(copy.child(0).node(), lo.ChildTransfrom);
    }
}

void LevelEditor::Clear() {
    ClearSure = false;
    platform::Object* parent = levelParent.get();
    if (parent == nullptr) return;
    // Each pass must shrink the child count, so the destruction has to be immediate; a deferred
    // one would leave child 0 in place and the loop would not end.
    while (parent->childCount() > 0)
        scene().destroyImmediate(parent->child(0));
}

LevelData LevelEditor::Capture() const {
    LevelData out;
    platform::Object* parent = levelParent.get();
    if (parent == nullptr) return out;
    for (platform::Object* child : parent->children()) {
        // fileIndex stays -1, so building from captured data reports its problems afresh.
        LevelObject lo;
        lo.templateName = child->name();
        // A name that matches no template leaves the reference empty; SaveLevel then writes
        // templateName instead.
        lo.Object = platform::Ref<platform::Object>(engine().templates().find(child->name()));
        lo.ActiveSelf = child->activeSelf();
        if (auto* target = child->getComponentInChildren<ILevelObject>()) {
            lo.ParametersJSON = target->SaveParameters();
        }
        lo.RootTransfrom = capture(child->node());
        if (child->childCount() > 0) lo.ChildTransfrom = capture(child->child(0).node());
        out.levelObjects.push_back(std::move(lo));
    }
    return out;
}

void LevelEditor::visitFields(platform::FieldVisitor& v) {
    v.field("SaveSure", SaveSure);
    v.field("ClearSure", ClearSure);
    v.field("levelData", levelData);
    v.field("levelParent", levelParent);
}

}  // namespace Tarvok::Tools::LevelEditor
