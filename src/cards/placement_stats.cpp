/*
 * Keeps one record of placement figures per scene: Of creates it on first use, while Find only
 * looks and gives null when there is none.
 */
#include "cards/placement_stats.hpp"

#include "platform/scene/scene.hpp"

namespace Tarvok::Tools::DragDrop {

const char* PlacementStats::TutorialReport() const {
    // Finished is tested first, so it wins when both flags are set.
    if (tutorialFinished) return "finished";
    return tutorialShown ? "shown" : "not shown";
}

PlacementStats& PlacementStats::Of(platform::Scene& scene) {
    if (PlacementStats* s = Find(scene)) return *s;
    return scene.createObject("PlacementStats").addComponent<PlacementStats>();
}

PlacementStats* PlacementStats::Find(const platform::Scene& scene) {
    return scene.findObjectOfType<PlacementStats>(true);
}

}  // namespace Tarvok::Tools::DragDrop
