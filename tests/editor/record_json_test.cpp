// An edited record is written back changed only where the edit changed it.
#include <gtest/gtest.h>

#include "editor/record_json.hpp"

namespace {

using platform::Json;

TEST(EditedRecordText, ChangesOnlyWhatTheEditChanged) {
    struct Case {
        const char* text;    // as the file had it
        const char* before;  // the record read from it
        const char* after;   // the record edited
        const char* saved;   // what is written back (compact here)
    };
    const Case cases[] = {
        // A value changed, the key order and the keys left out as they were.
        {R"({"value": 12.0, "HP": 0})", R"({"Type": 0, "value": 12.0, "HP": 0})",
         R"({"Type": 0, "value": 13.0, "HP": 0})", R"({"value":13.0,"HP":0})"},
        // A key the file left out is added when the edit changes it.
        {R"({"HP": 0})", R"({"Type": 0, "HP": 0})", R"({"Type": 2, "HP": 0})",
         R"({"HP":0,"Type":2})"},
        // One point of a path: its other keys (and the points' missing ones) stay as written.
        {R"({"SplinePoints": [{"position": {"x": 0.0, "y": 0.0, "z": 0.0}}, {"position": {"x": 4.0, "y": 0.0, "z": 0.0}, "tangent": {"x": 1.0, "y": 0.0, "z": 0.0}}]})",
         R"({"SplinePoints": [{"_type": 0, "position": {"x": 0.0, "y": 0.0, "z": 0.0}}, {"_type": 0, "position": {"x": 4.0, "y": 0.0, "z": 0.0}, "tangent": {"x": 1.0, "y": 0.0, "z": 0.0}}]})",
         R"({"SplinePoints": [{"_type": 0, "position": {"x": 0.0, "y": 0.0, "z": 0.0}}, {"_type": 0, "position": {"x": 5.0, "y": 0.0, "z": 2.0}, "tangent": {"x": 1.0, "y": 0.0, "z": 0.0}}]})",
         R"({"SplinePoints":[{"position":{"x":0.0,"y":0.0,"z":0.0}},{"position":{"x":5.0,"y":0.0,"z":2.0},"tangent":{"x":1.0,"y":0.0,"z":0.0}}]})"},
        // A point added: the list is written as the record has it.
        {R"({"SplinePoints": []})", R"({"SplinePoints": []})",
         R"({"SplinePoints": [{"size": 1.0}]})", R"({"SplinePoints":[{"size":1.0}]})"},
        // Text that is not an object: the edited record whole.
        {"", R"({"HP": 2.0})", R"({"HP": 3.0})", R"({"HP":3.0})"},
    };
    for (const Case& c : cases) {
        const std::string saved =
            Tarvok::Editor::EditedRecordText(c.text, Json::parse(c.before), Json::parse(c.after));
        EXPECT_EQ(Json::parse(saved).dump(), c.saved) << c.text;
    }
}

}  // namespace
