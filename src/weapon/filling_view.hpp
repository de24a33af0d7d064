#pragma once
// Shows a bullet model's cast progress by its size as well as by its "_Filling" shader value,
// so the fill reads on any renderer: small at the start of a cast, full size when it fires.
#include "platform/scene/component.hpp"

namespace Tarvok::Runner {

class FillingView : public platform::ComponentOf<FillingView> {
public:
    /// Scale at an empty cast, as a multiple of the authored scale.
    float emptyScale = 0.3f;

    void start() override;
    void lateUpdate() override;
    void visitFields(platform::FieldVisitor& v) override { v.field("emptyScale", emptyScale); }

private:
    platform::Vec3 fullScale_{1.0f};
};

}  // namespace Tarvok::Runner
