#pragma once
// The kit character's animation: a walk cycle that follows the animator's "Speed", a fall in
// its "Die" state and a stand in any other. It turns the model's parts (found by name under
// its object) and leaves the rest alone.
#include "platform/scene/component.hpp"

namespace Tarvok::Content {

class CharacterPose : public platform::ComponentOf<CharacterPose> {
public:
    /// Walk cycles per second at full speed.
    float stepRate = 1.6f;
    /// Leg swing at full speed, degrees.
    float swing = 38.0f;
    /// Seconds the fall of the "Die" state takes.
    float fallTime = 0.45f;

    void lateUpdate() override;
    void visitFields(platform::FieldVisitor& v) override;

private:
    float phase_ = 0.0f;
};

}  // namespace Tarvok::Content
