#pragma once
// The points of a record's own path ("SplinePoints"), which the track view shows as handles
// beside their object and lets the designer drag.
#include <string>
#include <vector>

#include "platform/math/types.hpp"

namespace Tarvok::Tools::LevelEditor {
struct LevelKind;
}

namespace Tarvok::Editor {

/// The positions of the record's path points, in the path's own space (which starts where
/// its object stands); none when the record has no points or is not readable.
std::vector<platform::Vec3> SplinePointPositions(const std::string& parameters);

/// The record with point `index` moved to `position`, saved as its kind saves it; the text
/// unchanged when the record cannot be read or has no such point.
std::string WithSplinePointPosition(const Tools::LevelEditor::LevelKind& kind,
                                    const std::string& parameters, size_t index,
                                    platform::Vec3 position);

}  // namespace Tarvok::Editor
