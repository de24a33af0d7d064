/*
 * Keeps blend shape weights reachable by index or by name. Name calls are turned into an index
 * first and then take the index path, so both share one range check and one log message.
 */
#include "platform/render/skinned_renderer.hpp"

#include "platform/engine/engine.hpp"
#include "platform/scene/object.hpp"

namespace platform {

int SkinnedRenderer::addBlendShape(std::string name, float weight) {
    blendShapes.push_back({std::move(name), weight});
    return blendShapeCount() - 1;
}

// With duplicate names the earliest shape wins, so later ones can be reached only by index.
int SkinnedRenderer::findBlendShape(std::string_view name) const {
    for (size_t i = 0; i < blendShapes.size(); ++i)
        if (blendShapes[i].name == name) return static_cast<int>(i);
    return -1;
}

// Tests for negatives before anything is cast to size_t, where -1 would become a huge index. An
// unknown name arrives here as -1 and is logged with that number.
bool SkinnedRenderer::checkIndex(int index) const {
    if (index >= 0 && index < blendShapeCount()) return true;
    engine().log().errorf("{}: blend shape {} out of range (the mesh has {})", object().name(),
                          index, blendShapeCount());
    return false;
}

float SkinnedRenderer::blendShapeWeight(int index) const {
    return checkIndex(index) ? blendShapes[static_cast<size_t>(index)].weight : 0.0f;
}

void SkinnedRenderer::setBlendShapeWeight(int index, float weight) {
    if (checkIndex(index)) blendShapes[static_cast<size_t>(index)].weight = weight;
}

float SkinnedRenderer::blendShapeWeight(std::string_view name) const {
    return blendShapeWeight(findBlendShape(name));
}

void SkinnedRenderer::setBlendShapeWeight(std::string_view name, float weight) {
    setBlendShapeWeight(findBlendShape(name), weight);
}

}  // namespace platform
