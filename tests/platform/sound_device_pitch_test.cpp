// Sounds played at a pitch of their own are resampled from the loaded recording; under the
// sanitizers this reads and writes every sample of the shifted copies.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/sound/sound_device.hpp"

TEST(SoundDevicePitch, ShiftedCopiesOfASoundPlayAndAMissingOneStaysQuiet) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto device =
        platform::SoundDevice::open(std::string(TARVOK_SOURCE_DIR) + "/assets/sounds", error);
    if (!device) GTEST_SKIP() << "no audio device: " << error;
    int problems = 0;
    device->onProblem = [&](const std::string&) { ++problems; };
    for (float pitch : {0.5f, 0.92f, 0.999f, 1.0f, 1.08f, 2.0f, 0.05f}) {
        device->playSound("shot", 1.0f, pitch);
        device->playSound("click", 1.0f, pitch);
        std::this_thread::sleep_for(std::chrono::milliseconds(
            50));  // past the repeat guard, so each pitch is really started
    }
    EXPECT_EQ(problems, 0);
    device->playSound("no such sound", 1.0f, 1.1f);
    EXPECT_EQ(problems, 1);
}
