/*
 * Starts the remote configuration fetch and the analytics sender, each only if it has a URL.
 * Either can run without the other, but both depend on the HTTP client, so the engine gets that
 * first.
 */
#include "content/live_services.hpp"

#include "content/game_config.hpp"
#include "content/game_options.hpp"
#include "core/main/game_data.hpp"
#include "platform/engine/engine.hpp"
#include "platform/net/http_client.hpp"
#include "platform/services/analytics_sender.hpp"
#include "platform/services/remote_config.hpp"
#include "platform/services/remote_config_fetch.hpp"
#include "platform/store/settings_store.hpp"

namespace Tarvok::Content {

void StartLiveServices(platform::Engine& engine, const GameOptions& options,
                       const GameConfig& config) {
    // An empty option counts as not given, so it cannot switch off a URL set in the config.
    const std::string configUrl =
        options.remoteConfigUrl.empty() ? config.remoteConfig.url : options.remoteConfigUrl;
    const std::string analyticsUrl =
        options.analyticsUrl.empty() ? config.analytics.url : options.analyticsUrl;
    if (configUrl.empty() && analyticsUrl.empty()) return;
    engine.setHttpClient(platform::makeSystemHttpClient(engine.log()));

    if (!configUrl.empty()) {
        // The last good answer applies from the first scene on; a new one from the load after
        // it arrives.
        auto& fetcher = engine.remoteConfigFetcher();
        fetcher.loadStored();
        platform::RemoteConfigFetcher::Options o;
        o.url = configUrl;
        o.timeoutSeconds = config.remoteConfig.timeoutSeconds;
        fetcher.start(o);
    }
    if (!analyticsUrl.empty()) {
        auto& sender = engine.analyticsSender();
        platform::Engine* e = &engine;
        // Passed as a function so the player's setting and the remote flag are read anew at each
        // call, and later changes count. Both must be true; a missing remote key counts as on.
        sender.setEnabled([e] {
            return Main::GameData::StoredAnalyticsOn(e->store()) &&
                   e->remoteConfig().getBool("Analytics", true);
        });
        platform::AnalyticsSender::Options o;
        o.url = analyticsUrl;
        sender.start(o);
    }
}

}  // namespace Tarvok::Content
