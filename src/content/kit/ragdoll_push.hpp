#pragma once
// Tips the kit's rag doll over as it takes the character's place: the doll is one body on
// flat feet and would otherwise stand where the character stood.
#include "platform/physics/rigidbody.hpp"
#include "platform/scene/component.hpp"

namespace Tarvok::Content::Kit {

class RagdollPush : public platform::ComponentOf<RagdollPush> {
public:
    platform::Ref<platform::Rigidbody> body;
    /// Turn given backwards about the doll's right axis, radians per second.
    float tip = 2.5f;

    void onEnable() override { pending_ = true; }
    void fixedUpdate() override;
    void visitFields(platform::FieldVisitor& v) override {
        v.field("body", body);
        v.field("tip", tip);
    }

private:
    bool pending_ = false;
};

}  // namespace Tarvok::Content::Kit
