#pragma once
// Placeholder until the feedback module lands.
#include "platform/scene/component.hpp"

namespace platform {

class FeedbackPlayer : public ComponentOf<FeedbackPlayer> {
  public:
    void Play() {}
};

}  // namespace platform
