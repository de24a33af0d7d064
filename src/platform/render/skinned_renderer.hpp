#pragma once
// A deformable mesh: the mesh of a MeshRenderer plus named blend shapes, each with a weight
// (authored 0..100, 0 = the shape has no effect). Weights are not clamped: a script that
// drains a weight below zero reads back what it wrote.
//
// Not a MeshRenderer on purpose: a search for mesh renderers does not find skinned ones.
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/mesh.hpp"
#include "platform/render/renderer.hpp"

namespace platform {

struct BlendShape {
    std::string name;
    float weight = 0.0f;

    void visitFields(FieldVisitor& v) {
        v.field("name", name);
        v.field("weight", weight);
    }
};

class SkinnedRenderer : public ComponentOf<SkinnedRenderer, Renderer> {
public:
    Mesh mesh;
    std::vector<BlendShape> blendShapes;

    /// Adds a shape and returns its index.
    int addBlendShape(std::string name, float weight = 0.0f);
    int blendShapeCount() const { return static_cast<int>(blendShapes.size()); }
    /// Index of the shape with this name, or -1.
    int findBlendShape(std::string_view name) const;

    /// An index out of range is a content fault: it reads 0 and writes nothing, with a log line.
    float blendShapeWeight(int index) const;
    void setBlendShapeWeight(int index, float weight);
    /// By name; an unknown name behaves as an index out of range.
    float blendShapeWeight(std::string_view name) const;
    void setBlendShapeWeight(std::string_view name, float weight);

    Bounds localBounds() const override { return mesh.localBounds(); }

    void visitFields(FieldVisitor& v) override {
        v.field("mesh", mesh);
        v.field("blendShapes", blendShapes);
        Renderer::visitFields(v);
    }

private:
    bool checkIndex(int index) const;
};

}  // namespace platform
