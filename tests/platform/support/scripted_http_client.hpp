#pragma once
// An HTTP client that answers every request with the response the test sets, at the next
// deliver(), without a network: for tests that feed many bodies through a service.
#include <deque>
#include <utility>

#include "platform/net/http_client.hpp"

namespace testing_support {

class ScriptedHttpClient : public platform::HttpClient {
public:
    platform::HttpResponse answer;
    std::vector<platform::HttpRequest> sent;

    platform::HttpRequestId send(platform::HttpRequest request, Done done) override {
        sent.push_back(std::move(request));
        waiting_.emplace_back(nextId_, std::move(done));
        return nextId_++;
    }
    void cancel(platform::HttpRequestId id) override {
        std::erase_if(waiting_, [id](const auto& w) { return w.first == id; });
    }
    void deliver() override {
        auto due = std::move(waiting_);
        waiting_.clear();
        for (auto& [id, done] : due)
            done(answer);
    }
    size_t pending() const override { return waiting_.size(); }

private:
    std::deque<std::pair<platform::HttpRequestId, Done>> waiting_;
    platform::HttpRequestId nextId_ = 1;
};

}  // namespace testing_support
