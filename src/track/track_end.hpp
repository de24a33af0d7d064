#pragma once
// The last guard of every run: a player in play that reaches the end of the track (the last
// point of the Enviroment's spline on the same object; the finish moves it to its showcase)
// ends the run as won. A level with no finish, an empty track (a level file that could not be
// read) or a finish with no rows thus still ends, and progress moves past it.
#include <optional>

#include "platform/scene/component.hpp"
#include "player/player_sm.hpp"

namespace Tarvok::Runner {

class TrackEnd : public platform::ComponentOf<TrackEnd> {
public:
    /// World z of the end of the track; none without a spline of two points or more.
    std::optional<float> EndZ() const;

    void update() override;
    void visitFields(platform::FieldVisitor& v) override;

private:
    platform::Ref<PlayerSM> player_;
};

}  // namespace Tarvok::Runner
