/*
 * Draws an ImGui widget for each field a record presents and writes edits straight back into it.
 * InspectFields sends one Inspector through the record; nested records and lists pass the same
 * visitor on, so one changed flag gathers the edits of the whole tree. EnumNames decides which
 * integer fields become name lists.
 */
#include "editor/field_widgets.hpp"

#include <imgui.h>

#include <string>

namespace Tarvok::Editor {

namespace {

// In these three tables a name's position is the stored number, so 1 in the first is RANGE.
// Reordering a table would change what existing levels show, and a new name needs the matching
// count in EnumNames.
const char* const kPowerTypes[] = {"FIRERATE", "RANGE", "DAMAGE"};
const char* const kCardTypes[] = {"Bigger", "Critical", "Double", "Ricochet", "Range", "Damage"};
const char* const kTangentModes[] = {"smooth mirrored", "broken", "smooth free"};

class Inspector final : public platform::FieldVisitor {
public:
    bool changed = false;

    void onValue(std::string_view n, bool& v) override {
        Scope s(n);
        // The widget call stands on the right of |=, which does not short-circuit, so it is still
        // drawn after an earlier field has changed.
        changed |= ImGui::Checkbox(s.label(), &v);
    }
    void onValue(std::string_view n, int32_t& v) override {
        Scope s(n);
        changed |= ImGui::InputInt(s.label(), &v, 1, 10);
    }
    void onValue(std::string_view n, float& v) override {
        Scope s(n);
        changed |= ImGui::InputFloat(s.label(), &v, 1.0f, 10.0f, "%g");
    }
    void onValue(std::string_view n, double& v) override {
        Scope s(n);
        changed |= ImGui::InputDouble(s.label(), &v, 1.0, 10.0, "%g");
    }
    void onValue(std::string_view n, std::string& v) override {
        Scope s(n);
        char buffer[256];
        // copy writes no terminator, so the next line adds it, at index 255 at the latest. v is
        // left as it is until ImGui reports an edit.
        v.copy(buffer, sizeof buffer - 1);
        buffer[std::min(v.size(), sizeof buffer - 1)] = '\0';
        if (ImGui::InputText(s.label(), buffer, sizeof buffer)) {
            v = buffer;
            changed = true;
        }
    }
    void onValue(std::string_view n, platform::Vec2& v) override {
        Scope s(n);
        // ImGui writes two floats starting at x, which relies on y lying directly behind it. The
        // three-part vector and the colour depend on the same layout.
        changed |= ImGui::InputFloat2(s.label(), &v.x, "%g");
    }
    void onValue(std::string_view n, platform::Vec3& v) override {
        Scope s(n);
        changed |= ImGui::InputFloat3(s.label(), &v.x, "%g");
    }
    void onValue(std::string_view n, platform::Quat& v) override {
        Scope s(n);
        // Shown in the order x, y, z, w, while the constructor takes w first, hence the reordering
        // on the way back.
        float xyzw[4] = {v.x, v.y, v.z, v.w};
        if (ImGui::InputFloat4(s.label(), xyzw, "%g")) {
            v = platform::Quat(xyzw[3], xyzw[0], xyzw[1], xyzw[2]);
            changed = true;
        }
    }
    void onValue(std::string_view n, platform::Color& v) override {
        Scope s(n);
        changed |= ImGui::ColorEdit4(s.label(), &v.r, ImGuiColorEditFlags_Float);
    }
    void onEnum(std::string_view n, int32_t& v, int32_t valueCount) override {
        int32_t count = 0;
        const char* const* names = EnumNames(n, count);
        // Falls back to a plain number when the key has no names or the count disagrees: a field
        // with 4 values against 3 names could not show its last one. A negative valueCount skips
        // the comparison.
        if (names == nullptr || (valueCount >= 0 && valueCount != count)) {
            onValue(n, v);
            return;
        }
        Scope s(n);
        // A value the enumeration does not name is shown as its number and kept until changed.
        const std::string current = v >= 0 && v < count ? names[v] : std::to_string(v);
        if (ImGui::BeginCombo(s.label(), current.c_str())) {
            for (int32_t i = 0; i < count; ++i)
                if (ImGui::Selectable(names[i], i == v)) {
                    // Picking the value already set is not an edit.
                    changed |= i != v;
                    v = i;
                }
            ImGui::EndCombo();
        }
    }
    void onRecord(std::string_view n, platform::RecordAccess& r) override {
        Scope s(n);
        if (ImGui::TreeNodeEx(s.label(), ImGuiTreeNodeFlags_DefaultOpen)) {
            r.visitFields(*this);
            ImGui::TreePop();
        }
    }
    void onList(std::string_view n, platform::ListAccess& list) override {
        Scope s(n);
        const std::string title = std::string(n) + " (" + std::to_string(list.size()) + ")";
        // The field name serves as the id and the title just as text. Were the count part of the
        // id, adding an element would make a new node and close the open one.
        if (ImGui::TreeNodeEx(s.label(), 0, "%s", title.c_str())) {
            for (size_t i = 0; i < list.size(); ++i) {
                // Nameless elements share the label "##element", so the index has to keep their
                // ids apart.
                ImGui::PushID(static_cast<int>(i));
                ImGui::Text("%zu", i);
                list.visitElement(i, *this);
                ImGui::PopID();
            }
            if (ImGui::SmallButton("Add")) {
                // Resizing waits until the loop over the elements is done.
                list.resize(list.size() + 1);
                changed = true;
            }
            if (list.size() > 0) {
                ImGui::SameLine();
                if (ImGui::SmallButton("Remove last")) {
                    list.resize(list.size() - 1);
                    changed = true;
                }
            }
            ImGui::TreePop();
        }
    }

private:
    // A widget's label and id: list elements have no name of their own.
    struct Scope {
        std::string text;
        // ImGui hides what follows ##, so a nameless element gets an id without a visible label.
        explicit Scope(std::string_view n) : text(n.empty() ? std::string("##element") : n) {}
        const char* label() const { return text.c_str(); }
    };
};

}  // namespace

bool InspectFields(platform::RecordAccess& record) {
    Inspector inspector;
    record.visitFields(inspector);
    return inspector.changed;
}

// Matches the exact key, including case. count is set on each path, so a caller may compare it
// without checking the pointer first.
const char* const* EnumNames(std::string_view key, int32_t& count) {
    if (key == "Type") {
        count = 3;
        return kPowerTypes;
    }
    if (key == "cardType") {
        count = 6;
        return kCardTypes;
    }
    if (key == "_type") {
        count = 3;
        return kTangentModes;
    }
    count = 0;
    return nullptr;
}

}  // namespace Tarvok::Editor
