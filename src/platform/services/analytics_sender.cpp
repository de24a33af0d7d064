/*
 * Moves events from the analytics table to an HTTP endpoint. flush() only raises wanted_; update()
 * hands over to sendBatch() when nothing is in flight and the back-off is over. The response
 * callback then either hands the batch on, leaving wanted_ set so that the next update sends more,
 * or goes through failed(), which sets retryAt_. wanted_ falls only when the table is empty or
 * sending is switched off.
 */
#include "platform/services/analytics_sender.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/json/json_text.hpp"
#include "platform/services/analytics.hpp"
#include "platform/services/log.hpp"
#include "platform/store/settings_store.hpp"

namespace platform {

namespace {

// 128 random bits from the system (not the game's seeded random: every install differs).
std::string newInstallId() {
    // Each draw is padded to eight hex digits, so 255 becomes 000000ff and the id always has 32
    // characters.
    std::random_device device;
    std::string id;
    for (int i = 0; i < 4; ++i)
        id += fmt::format("{:08x}", static_cast<uint32_t>(device()));
    return id;
}

}  // namespace

AnalyticsSender::AnalyticsSender(HttpClient& http, Analytics& analytics, SettingsStore& store,
                                 Log& log)
    : http_(http),
      analytics_(analytics),
      store_(store),
      log_(log),
      jitter_(std::random_device{}()) {}

AnalyticsSender::~AnalyticsSender() {
    // The response callback and the recording hook both capture this, so neither may stay
    // registered once the object is gone.
    if (open_) http_.cancel(open_);
    if (running_) analytics_.setOnRecorded(nullptr);
}

double AnalyticsSender::now() const {
    if (clock_) return clock_();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void AnalyticsSender::start(const Options& options) {
    options_ = options;
    // To eventsSince() a limit of 0 means no limit, so a batch size of 0 would post the whole
    // table at once.
    options_.batchSize = std::max(options_.batchSize, 1);
    running_ = !options_.url.empty();
    if (!running_) return;
    installId_ = store_.getString(kInstallIdKey);
    if (installId_.empty()) {
        installId_ = newInstallId();
        store_.setString(kInstallIdKey, installId_);
    }
    analytics_.setOnRecorded([this](AnalyticsEventKind kind) {
        // A started event only waits in the table and goes along when a level's end asks for a
        // flush.
        if (kind != AnalyticsEventKind::LevelStarted) flush();
    });
    flush();
}

// With the default options the waits run 2, 4, 8 seconds and so on; the eighth failure gives 256
// and the ninth 512, cut to 300. Capping the exponent at 60 keeps the power finite however long
// the server stays away.
double AnalyticsSender::backoffSeconds(int failures) const {
    if (failures <= 0) return 0.0;
    const double exponent = std::min(failures - 1, 60);
    return std::min(options_.maxRetrySeconds, options_.firstRetrySeconds * std::exp2(exponent));
}

void AnalyticsSender::update() {
    if (!running_ || !wanted_ || open_ != 0) return;
    if (retryAt_ > 0.0 && now() < retryAt_) return;
    if (enabled_ && !enabled_()) {
        wanted_ = false;
        return;
    }
    sendBatch();
}

void AnalyticsSender::sendBatch() {
    const auto events = analytics_.eventsSince(0, options_.batchSize);
    if (events.empty()) {
        wanted_ = false;
        return;
    }
    Json batch = Json::array();
    for (const AnalyticsEvent& e : events)
        batch.push_back({{"install_id", installId_},
                         {"sequence", e.sequence},
                         {"event", std::string(analyticsEventName(e.kind))},
                         {"level", e.level},
                         {"time_ms", e.timeMs}});
    HttpRequest r;
    r.method = "POST";
    r.url = options_.url;
    r.timeoutSeconds = options_.timeoutSeconds;
    r.maxBodyBytes = 64 * 1024;  // the acknowledgement's body is not read
    r.headers = {{"Content-Type", "application/json"}};
    r.body = batch.dump();
    // Events recorded while the request is out get higher sequences, so handing on up to this one
    // removes none that was not posted.
    const int64_t last = events.back().sequence;
    open_ = http_.send(std::move(r), [this, last](const HttpResponse& response) {
        open_ = 0;
        // A 2xx status is the acknowledgement, whatever became of the body after it.
        if (response.status >= 200 && response.status < 300) {
            failures_ = 0;
            retryAt_ = 0.0;
            analytics_.handOn(last);
            return;  // wanted_ stays set: the next batch goes at the next update
        }
        failed(response.answered() ? "status " + std::to_string(response.status)
                                   : httpErrorText(response.error));
    });
}

void AnalyticsSender::failed(const std::string& cause) {
    ++failures_;
    const double wait =
        backoffSeconds(failures_) * std::uniform_real_distribution<double>(0.5, 1.0)(jitter_);
    retryAt_ = now() + wait;
    log_.warningf("analytics {}: {}; trying again in {:.1f} s", options_.url, cause, wait);
}

}  // namespace platform
