#pragma once
// A level record as a JSON tree typed by its fields: 32-bit floats as floats (a whole value
// keeps its ".0", as the shipped levels write it), integers, enumerations and booleans as
// themselves, vectors and colours as objects, lists as arrays. The editor writes the records
// it makes or changes in this form, so that an edited level reads like the hand-written ones.
#include <string>

#include "platform/json/json_text.hpp"
#include "platform/scene/fields.hpp"

namespace Tarvok::Editor {

platform::Json RecordJson(platform::RecordAccess& record);
/// RecordJson as indented text.
std::string RecordText(platform::RecordAccess& record);

/// The text of a record after an edit, changed no more than the edit changed it: `before` and
/// `after` are RecordJson of the record as read from `text` and as edited; the values that
/// differ are written into `text`'s own tree (keys it lacks are added at its end), and
/// everything else stays as `text` had it, keys it left out included. Text that is not an
/// object gives `after` whole.
std::string EditedRecordText(const std::string& text, const platform::Json& before,
                             const platform::Json& after);

}  // namespace Tarvok::Editor
