#pragma once
// The placement stop in the middle of a level: a trigger zone across the track with a row of
// card slots beside it and its own placement view. Cards sliding along the product line are
// parked in the first free slot; the player running in stops there (its Idle state) until the
// complete button sends it on. The zone's own box collider is the entry trigger, used once.
#include <vector>

#include "platform/render/virtual_camera.hpp"
#include "platform/scene/component.hpp"

namespace Tarvok::Runner {

class SecondAreaController : public platform::ComponentOf<SecondAreaController> {
public:
    /// The zone the player stands in (or last stood in); before it reaches one, the zone built
    /// last.
    static platform::Ref<SecondAreaController> instance;

    /// The placement view, switched on while the player stands in the zone.
    platform::Ref<platform::VirtualCamera> secondAreaCam;
    /// The card slots in filling order; each is a drop target holding at most one card.
    std::vector<platform::Ref<platform::Object>> cardSlots;

    /// An arriving card: parked in the first slot without a card, or left where it stopped
    /// when every slot holds one. The first card ever to arrive is the tutorial's.
    void GetCard(platform::Object& card);
    /// Switch the slots' colliders on and off (only while a card is held).
    void ActivateSlots();
    void DeactivateSlots();

    /// Cards now resting in the slots.
    int CardsInSlots() const;

    void awake() override;
    void onDestroy() override;
    void onTriggerEnter(platform::Collider& other) override;
    void visitFields(platform::FieldVisitor& v) override;

private:
    void SetSlots(bool on);
};

}  // namespace Tarvok::Runner
