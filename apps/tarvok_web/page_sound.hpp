#pragma once
// The page's sound: SDL_mixer over the browser's audio, attached to the engine's audio while
// this lives. Browsers start audio only after a gesture; the page resumes it at the first tap.
#include <memory>
#include <string>

#include "platform/engine/engine.hpp"
#include "platform/sound/sound_device.hpp"

namespace tarvok_web {

class PageSound {
public:
    PageSound(platform::Engine& engine, const std::string& assetsDir) : engine_(engine) {
        std::string error;
        device_ = platform::SoundDevice::open(assetsDir + "/sounds", error);
        if (!device_) {
            engine_.log().infof("no sound output ({}); playing silent", error);
            return;
        }
        platform::Log* log = &engine_.log();
        device_->onProblem = [log](const std::string& problem) { log->warningf("{}", problem); };
        engine_.audio().attachOutput(device_.get());
    }
    PageSound(const PageSound&) = delete;
    PageSound& operator=(const PageSound&) = delete;
    ~PageSound() {
        if (device_) engine_.audio().attachOutput(nullptr);
    }

private:
    platform::Engine& engine_;
    std::unique_ptr<platform::SoundDevice> device_;
};

}  // namespace tarvok_web
