#pragma once
// A hit flash: grows from its authored scale and fades out over `lifetime` seconds. The bullet
// that spawned it removes it after a second.
#include "platform/scene/component.hpp"

namespace Tarvok::Runner {

class HitEffect : public platform::ComponentOf<HitEffect> {
public:
    float lifetime = 0.35f;
    /// Scale reached at the end, as a multiple of the authored scale.
    float growth = 3.0f;

    void start() override;
    void update() override;
    void visitFields(platform::FieldVisitor& v) override {
        v.field("lifetime", lifetime);
        v.field("growth", growth);
    }

private:
    platform::Vec3 startScale_{1.0f};
    float age_ = 0.0f;
};

}  // namespace Tarvok::Runner
