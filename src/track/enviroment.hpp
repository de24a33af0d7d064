#pragma once
// The scene component that holds the track's spline path.
#include "platform/scene/component.hpp"
#include "platform/spline/spline_path.hpp"

namespace Tarvok::Runner {

class Enviroment : public platform::ComponentOf<Enviroment> {
public:
    /// The spline path of the track.
    platform::Ref<platform::SplinePath> MapSpline;

    void visitFields(platform::FieldVisitor& v) override { v.field("MapSpline", MapSpline); }
};

}  // namespace Tarvok::Runner
