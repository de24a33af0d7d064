#pragma once
// The HUD's progress bar: how much of the way from the start to the finish line the player has
// run, filled from the left.
#include "platform/scene/component.hpp"

namespace platform {
class UIImage;
}
namespace Tarvok::Runner {
class Finish;
}

namespace Tarvok::Content {

class LevelProgress : public platform::ComponentOf<LevelProgress> {
public:
    platform::Ref<platform::UIImage> fill;

    /// 0 at the start, 1 at the finish line.
    float progress() const { return progress_; }

    void update() override;
    void visitFields(platform::FieldVisitor& v) override { v.field("fill", fill); }

private:
    platform::Ref<Runner::Finish> finish_;
    float startZ_ = 0.0f;
    float progress_ = 0.0f;
};

}  // namespace Tarvok::Content
