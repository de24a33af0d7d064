#pragma once
// Handle: the fixed pointer over the bonus wheel. Its 2D trigger touches the segments as the
// wheel turns; each segment's object name carries its multiplier ("Segment x1.5"), and the
// pointer keeps the multiplier of the segment it entered last.
#include <optional>
#include <string_view>

#include "platform/scene/component.hpp"

namespace platform {
class Collider2D;
}

namespace Tarvok::Tools::SpinWheel {

class Handle : public platform::ComponentOf<Handle> {
public:
    /// The multiplier of the segment last entered; 1 until the first one.
    float multiplier = 1.0f;

    /// Reads the multiplier from the touched collider's object name; a name without a number
    /// leaves it as it is.
    void OnTriggerEnter2D(platform::Collider2D& other);

    void awake() override;
    void visitFields(platform::FieldVisitor& v) override;
};

/// The first number in `name` (optional sign, optional digits and point, at least one digit),
/// or nothing when there is none (or it is too large for a float).
std::optional<float> MultiplierInName(std::string_view name);

}  // namespace Tarvok::Tools::SpinWheel
