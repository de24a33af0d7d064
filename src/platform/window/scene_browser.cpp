/*
 * Draws two ImGui windows, filled anew on each call from the current state of the scene or the
 * console. SceneInspector::draw walks the scene's roots through the recursive drawTree, where a
 * click stores the selection. It then reads that selection back and passes one ImGuiFieldVisitor
 * to the components of the selected object, so that their fields appear as widgets. Lists and
 * records lead back into the same visitor, which nests them as tree nodes. drawDebugConsole goes
 * through the console's options and calls their getters and setters around a widget.
 */
#include "platform/window/scene_browser.hpp"

#include <imgui.h>

#include <cstdio>
#include <string>

#include "platform/debug/debug_console.hpp"
#include "platform/scene/data_asset.hpp"
#include "platform/scene/events.hpp"
#include "platform/scene/fields.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"

namespace platform {

namespace {

/// Shows each visited field as an ImGui widget that edits it in place.
class ImGuiFieldVisitor final : public FieldVisitor {
public:
    void onValue(std::string_view name, bool& v) override { ImGui::Checkbox(label(name), &v); }
    void onValue(std::string_view name, int32_t& v) override { ImGui::InputInt(label(name), &v); }
    void onValue(std::string_view name, float& v) override {
        ImGui::DragFloat(label(name), &v, 0.05f);
    }
    void onValue(std::string_view name, double& v) override {
        float f = static_cast<float>(v);
        // Written back only on an edit, so merely showing the value does not round the double to
        // float precision.
        if (ImGui::DragFloat(label(name), &f, 0.05f)) v = f;
    }
    void onValue(std::string_view name, std::string& v) override {
        char buffer[256];
        std::snprintf(buffer, sizeof buffer, "%s", v.c_str());
        // The buffer holds 255 bytes and a terminator; v is assigned only on an edit, so showing a
        // longer string does not change it.
        if (ImGui::InputText(label(name), buffer, sizeof buffer)) v = buffer;
    }
    void onValue(std::string_view name, Vec2& v) override {
        ImGui::DragFloat2(label(name), &v.x, 0.05f);
    }
    void onValue(std::string_view name, Vec3& v) override {
        ImGui::DragFloat3(label(name), &v.x, 0.05f);
    }
    void onValue(std::string_view name, Quat& v) override {
        Vec3 e = toEuler(v);
        // The angles are worked out afresh from the quaternion on each call, and it is rebuilt
        // only when one was dragged, so viewing adds no conversion error.
        if (ImGui::DragFloat3(label(name), &e.x, 0.5f)) v = fromEuler(e);
    }
    // ImGui takes a pointer to four floats, so r, g, b and a must lie next to each other in Color,
    // as x and y must in Vec2.
    void onValue(std::string_view name, Color& v) override { ImGui::ColorEdit4(label(name), &v.r); }
    void onEnum(std::string_view name, int32_t& v, int32_t) override {
        ImGui::InputInt(label(name), &v);
    }
    void onRef(std::string_view name, RefBase& ref, std::string_view typeName) override {
        // A component reference is shown by the name of the object that holds the component.
        Object* o = ref.toComponent ? (ref.component() ? &ref.component()->object() : nullptr)
                                    : ref.object();
        // A string_view need not end in a zero, hence the explicit length for the type name.
        ImGui::Text("%s: %s (%.*s)", display(name), o ? o->name().c_str() : "none",
                    static_cast<int>(typeName.size()), typeName.data());
    }
    void onList(std::string_view name, ListAccess& list) override {
        if (ImGui::TreeNode(label(name), "%s [%zu]", display(name), list.size())) {
            // Caps the widgets per list: one of 1000 elements is titled [1000] but shows the first
            // 200. The size is read again on each pass.
            for (size_t i = 0; i < list.size() && i < 200; ++i) {
                // Elements share the same label, so the index is what gives their widgets separate
                // ImGui IDs.
                ImGui::PushID(static_cast<int>(i));
                list.visitElement(i, *this);
                ImGui::PopID();
            }
            ImGui::TreePop();
        }
    }
    void onRecord(std::string_view name, RecordAccess& record) override {
        if (ImGui::TreeNode(label(name), "%s", display(name))) {
            record.visitFields(*this);
            ImGui::TreePop();
        }
    }
    void onEvent(std::string_view name, EventListBase& e) override {
        ImGui::Text("%s: %zu listeners", display(name), e.listenerCount());
    }
    void onAsset(std::string_view name, std::shared_ptr<const DataAsset>& asset) override {
        ImGui::Text("%s: %s", display(name), asset ? asset->path().c_str() : "none");
    }

private:
    // List elements are visited with an empty name.
    const char* display(std::string_view name) {
        // The name is copied because ImGui needs a zero-terminated string.
        shown_ = name.empty() ? std::string("item") : std::string(name);
        return shown_.c_str();
    }
    const char* label(std::string_view name) {
        label_ = std::string(display(name));
        return label_.c_str();
    }
    std::string shown_, label_;
};

}  // namespace

// Draws one row and, while it is open, the rows of its children by recursion. Each push must meet
// its pop on every path, or the ImGui stacks are left unbalanced for the rows that follow.
void SceneInspector::drawTree(Object& object) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (object.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
    // The address tells apart objects that have the same name.
    ImGui::PushID(&object);
    if (!object.activeInHierarchy())
        ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(140, 140, 140, 255));
    // The ID is the fixed "##node" within the pushed scope and the name is only the text, so
    // renaming an object does not fold its row.
    const bool open = ImGui::TreeNodeEx("##node", flags, "%s", object.name().c_str());
    if (!object.activeInHierarchy()) ImGui::PopStyleColor();
    // A click on the arrow only folds or unfolds; one elsewhere on the row selects.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) select(&object);
    if (open) {
        for (Object* child : object.children())
            if (!child->isDestroying()) drawTree(*child);
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void SceneInspector::draw(Scene& scene, bool* open) {
    ImGui::SetNextWindowSize({420, 620}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
    // ImGui wants End even when Begin returns false, which it does for a collapsed window.
    if (!ImGui::Begin("Scene", open)) {
        ImGui::End();
        return;
    }
    ImGui::Text("%zu live objects", scene.liveObjectCount());
    // The tree gets 45% of the height left, e.g. 252 of 560 pixels, and the selected object's
    // fields follow below.
    ImGui::BeginChild("tree", {0, ImGui::GetContentRegionAvail().y * 0.45f}, true);
    for (Object* root : scene.roots())
        if (!root->isDestroying()) drawTree(*root);
    ImGui::EndChild();
    // Read after the tree was drawn, so a click shows its object in the same frame.
    if (Object* o = selected_.get()) {
        bool active = o->activeSelf();
        // The checkbox works on a copy, and the setter runs only when the user changed it.
        if (ImGui::Checkbox(o->name().c_str(), &active)) o->setActive(active);
        Node& n = o->node();
        Vec3 p = n.localPosition();
        if (ImGui::DragFloat3("localPosition", &p.x, 0.05f)) n.setLocalPosition(p);
        ImGuiFieldVisitor visitor;
        for (const auto& c : o->components()) {
            // Two components of one type have the same title and field names; the address keeps
            // their widgets apart.
            ImGui::PushID(c.get());
            const std::string title(c->typeName());
            if (ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
                bool enabled = c->enabled();
                if (ImGui::Checkbox("enabled", &enabled)) c->setEnabled(enabled);
                // Skipped while the header is folded, so hidden fields are not visited.
                c->visitFields(visitor);
            }
            ImGui::PopID();
        }
    }
    ImGui::End();
}

void drawDebugConsole(DebugConsole& console) {
    ImGui::SetNextWindowSize({360, 480}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowPos({170, 200}, ImGuiCond_FirstUseEver);
    // Starts as true on each call; passing its address gives the window a close button.
    bool open = true;
    if (!ImGui::Begin("Debug", &open)) {
        ImGui::End();
        return;
    }
    std::string category;
    bool shown = false;
    // A copy: an option's action may add or drop options.
    const std::vector<DebugOption> options = console.options();
    for (const DebugOption& o : options) {
        // A header is drawn whenever the category differs from the option before: A, A, B gives
        // two headers. Options of one category therefore have to stand together to share one.
        if (o.category != category) {
            category = o.category;
            shown = ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen);
        }
        // A folded header hides its options up to the next change of category.
        if (!shown) continue;
        ImGui::PushID(o.path().c_str());
        switch (o.kind) {
            case DebugOptionKind::Action:
                // The button comes first in the condition, so it is drawn even when the option has
                // nothing to run.
                if (ImGui::Button(o.name.c_str()) && o.run) o.run();
                break;
            case DebugOptionKind::Integer: {
                int v = o.getInt ? o.getInt() : 0;
                // Without a setter the edit is dropped, and the next frame shows the getter's
                // value again, or 0 without a getter.
                if (ImGui::InputInt(o.name.c_str(), &v) && o.setInt) o.setInt(v);
                break;
            }
            case DebugOptionKind::Boolean: {
                bool v = o.getBool ? o.getBool() : false;
                if (ImGui::Checkbox(o.name.c_str(), &v) && o.setBool) o.setBool(v);
                break;
            }
        }
        ImGui::PopID();
    }
    ImGui::End();
    if (!open) console.stop();
}

}  // namespace platform
