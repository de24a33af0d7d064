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

}  // namespace Tarvok::Editor
