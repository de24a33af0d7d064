#include "platform/render/renderer.hpp"

namespace platform {

Material& Renderer::material() {
    if (materials_.empty()) materials_.emplace_back();
    return materials_.front();
}

void Renderer::visitFields(FieldVisitor& v) {
    if (!materials_.empty()) v.field("color", materials_.front().color);
}

}  // namespace platform
