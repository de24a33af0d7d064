#pragma once
// The kit scene's canvas: the joystick's zone (the lower part of the screen) with its ring
// and knob, the buttons and the status line.
namespace platform {
class Engine;
}
namespace Tarvok::Tools::Player {
class PlayerMovementController;
class CrowdController;
}  // namespace Tarvok::Tools::Player
namespace Tarvok::Tools::Joystick {
class VariableJoystick;
}

namespace Tarvok::Content::Kit {

Tools::Joystick::VariableJoystick& BuildKitUi(platform::Engine& engine,
                                              Tools::Player::PlayerMovementController& character,
                                              Tools::Player::CrowdController& crowd);

}  // namespace Tarvok::Content::Kit
