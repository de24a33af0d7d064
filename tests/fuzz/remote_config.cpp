// The remote configuration on arbitrary text: loading never crashes, a refused text leaves no
// values, and every read the game makes gives a value of its kind.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/main/game_data.hpp"
#include "fuzz_support.hpp"
#include "platform/services/remote_config.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::Engine& engine = fuzzing::trackEngine();
    platform::RemoteConfig& config = engine.remoteConfig();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool ok = config.loadText(text, "fuzz.json");
    if (!ok && config.hasKey("GateVariant")) fuzzing::broken("a refused text kept values", text);
    for (const char* key : {"GateVariant", "Debugger", "RemoteListExample", "RemoteStringExample",
                            "RemoteBoolExample", "Fire Rate_Prices", "Fire Range_Prices",
                            "Income_Prices", "", "\xff"}) {
        (void)config.getInt(key, 7);
        (void)config.getBool(key, true);
        const std::string s = config.getString(key, "default");
        (void)Tarvok::Main::ParseRemoteList(s);
    }
    config.clear();
    return 0;
}
