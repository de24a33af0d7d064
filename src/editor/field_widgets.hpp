#pragma once
// Dear ImGui widgets for the fields of a level record, generated from its field list: numbers
// as inputs with steps, booleans as check boxes, enumerations as lists of their names, nested
// records as tree nodes, lists with buttons to add and remove their last element.
#include "platform/scene/fields.hpp"

namespace Tarvok::Editor {

/// Draws the record's fields; true when one of them was changed this frame.
bool InspectFields(platform::RecordAccess& record);

/// The names of an enumeration key of the level records (empty when the key names none).
const char* const* EnumNames(std::string_view key, int32_t& count);

}  // namespace Tarvok::Editor
