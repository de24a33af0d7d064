#pragma once
// Writes a level file in the form the shipped levels have: four-space indentation, each
// object's keys in field order, a record's parameters written as a JSON object (text that is
// not an object stays a string), and a closing newline. A level read and written again without
// an edit gives the same bytes.
#include <string>
#include <vector>

#include "core/level_editor/level_object.hpp"

namespace Tarvok::Editor {

std::string WriteLevelFile(const std::vector<Tools::LevelEditor::LevelObject>& objects);

}  // namespace Tarvok::Editor
