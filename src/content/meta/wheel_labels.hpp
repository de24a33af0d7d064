#pragma once
// Keeps the bonus wheel's segment labels on their segments as the disc turns (UI rects do not
// turn; the labels stay upright and move round with the disc).
#include <vector>

#include "platform/scene/component.hpp"

namespace platform {
class RectNode;
}

namespace Tarvok::Content {

class WheelLabels : public platform::ComponentOf<WheelLabels> {
public:
    struct Label {
        platform::Ref<platform::RectNode> rect;
        /// The segment's middle, degrees from the disc's up direction (counter-clockwise).
        float degrees = 0.0f;
    };
    std::vector<Label> labels;
    /// Distance of the labels from the centre, canvas units.
    float radius = 200.0f;

    void lateUpdate() override;
};

}  // namespace Tarvok::Content
