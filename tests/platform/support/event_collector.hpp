#pragma once
// What an analytics endpoint received: every event of every batch it read, in arrival order.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/json/json_text.hpp"

namespace testing_support {

struct ReceivedEvent {
    std::string installId;
    int64_t sequence = 0;
    std::string text;  // the whole element, to compare copies
};

class EventCollector {
public:
    /// Takes the events of a batch body; false when it is not an array of events.
    bool take(const std::string& body) {
        auto parsed = platform::parseJson(body);
        if (!parsed.ok || !parsed.value.is_array()) return false;
        std::lock_guard lock(mutex_);
        for (const auto& e : parsed.value)
            events_.push_back(
                {e.at("install_id").get<std::string>(), e.at("sequence").get<int64_t>(), e.dump()});
        return true;
    }
    std::vector<ReceivedEvent> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<ReceivedEvent> events_;
};

/// Keeps the first copy of each (install id, sequence), as the server deduplicates, and checks
/// that every later copy is the same event.
inline std::vector<ReceivedEvent> deduplicated(const std::vector<ReceivedEvent>& all,
                                               bool& copiesMatch) {
    std::vector<ReceivedEvent> out;
    copiesMatch = true;
    for (const auto& e : all) {
        bool seen = false;
        for (const auto& o : out)
            if (o.installId == e.installId && o.sequence == e.sequence) {
                seen = true;
                copiesMatch = copiesMatch && o.text == e.text;
            }
        if (!seen) out.push_back(e);
    }
    return out;
}

}  // namespace testing_support
