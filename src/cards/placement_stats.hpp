#pragma once
// What happened at the placement stop of one level, for the run report. Like the track's
// figures it lives on one object of the scene, made on first use.
#include <cstdint>

#include "platform/scene/component.hpp"

namespace Tarvok::Tools::DragDrop {

class PlacementStats : public platform::ComponentOf<PlacementStats> {
public:
    /// The player reached a placement stop.
    bool reached = false;
    /// Cards parked in the slots when the player arrived.
    int32_t cardsInSlots = 0;
    /// Drops that ended on a grid cell of the weapon, and drops that swapped two cards.
    int32_t cardsPlaced = 0;
    int32_t swaps = 0;
    /// The hand hint was due this level, and a swap ended it.
    bool tutorialShown = false;
    bool tutorialFinished = false;

    /// "finished", "shown" or "not shown".
    const char* TutorialReport() const;

    static PlacementStats& Of(platform::Scene& scene);
    static PlacementStats* Find(const platform::Scene& scene);

    void visitFields(platform::FieldVisitor& v) override {
        v.field("reached", reached);
        v.field("cardsInSlots", cardsInSlots);
        v.field("cardsPlaced", cardsPlaced);
        v.field("swaps", swaps);
        v.field("tutorialShown", tutorialShown);
        v.field("tutorialFinished", tutorialFinished);
    }
};

}  // namespace Tarvok::Tools::DragDrop
