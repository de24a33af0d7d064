/*
 * Looks up the scene's counter object by type and creates it only when a caller of Of() finds
 * none.
 */
#include "track/track_stats.hpp"

#include "platform/scene/scene.hpp"

namespace Tarvok::Runner {

TrackStats& TrackStats::Of(platform::Scene& scene) {
    if (TrackStats* s = Find(scene)) return *s;
    return scene.createObject("TrackStats").addComponent<TrackStats>();
}

TrackStats* TrackStats::Find(const platform::Scene& scene) {
    return scene.findObjectOfType<TrackStats>(true);
}

}  // namespace Tarvok::Runner
