#pragma once
// InfoBox: a note for whoever edits the object; the game never reads it.
#include <string>

#include "platform/scene/component.hpp"

namespace Tarvok::Tools {

class InfoBox : public platform::ComponentOf<InfoBox> {
public:
    std::string Info;
    bool editMode = false;

    /// The editor's "Toggle Edit" menu entry.
    void ToggleEditMode() { editMode = !editMode; }

    void visitFields(platform::FieldVisitor& v) override {
        v.field("Info", Info);
        v.field("editMode", editMode);
    }
};

}  // namespace Tarvok::Tools
