#include "platform/json/json_tree_builder.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

namespace {

using Members = Json::object_t;
using MemberList = Members::Container;

// Objects up to this size are checked for a repeated key pair by pair; larger ones sorted.
constexpr size_t kPairwiseKeyCheck = 12;

// nlohmann's messages start with "[json.exception.parse_error.101] "; the tag helps nobody.
std::string withoutTag(std::string_view what) {
    if (!what.empty() && what.front() == '[') {
        const size_t end = what.find("] ");
        if (end != std::string_view::npos) what.remove_prefix(end + 2);
    }
    return std::string(what);
}

/// Keeps one member per key, in the place of its first appearance with its last value.
void mergeRepeatedKeys(Members& members) {
    MemberList& list = members;
    const size_t n = list.size();
    if (n < 2) return;
    // keep[i]: the index whose value member i takes, or n when member i goes.
    std::vector<size_t> keep;
    const auto note = [&](size_t first, size_t later) {
        if (keep.empty()) {
            keep.resize(n);
            for (size_t i = 0; i < n; ++i)
                keep[i] = i;
        }
        keep[first] = later;  // visited in order, so the last one stays
        keep[later] = n;
    };
    if (n <= kPairwiseKeyCheck) {
        const auto gone = [&](size_t i) { return !keep.empty() && keep[i] == n; };
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 1; j < n && !gone(i); ++j)
                if (!gone(j) && list[i].first == list[j].first) note(i, j);
    } else {
        std::vector<uint32_t> order(n);
        for (size_t i = 0; i < n; ++i)
            order[i] = static_cast<uint32_t>(i);
        std::stable_sort(order.begin(), order.end(),
                         [&](uint32_t a, uint32_t b) { return list[a].first < list[b].first; });
        // Runs of one key, each in text order: the first of a run keeps its place.
        size_t run = 0;
        for (size_t i = 1; i < n; ++i) {
            if (list[order[i]].first != list[order[i - 1]].first)
                run = i;
            else
                note(order[run], order[i]);
        }
    }
    if (keep.empty()) return;
    // Rare: rebuild the list (its keys are const, so members cannot be moved over others).
    MemberList merged;
    merged.reserve(n);
    for (size_t i = 0; i < n; ++i)
        if (keep[i] != n) merged.emplace_back(list[i].first, std::move(list[keep[i]].second));
    list.swap(merged);
}

/// The handler of the library's event parser, building the tree as its own builder does but
/// appending members without a search.
class TreeBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit TreeBuilder(Json& root) : root_(root) {}

    bool null() { return place(nullptr) != nullptr; }
    bool boolean(bool v) { return place(v) != nullptr; }
    bool number_integer(number_integer_t v) { return place(v) != nullptr; }
    bool number_unsigned(number_unsigned_t v) { return place(v) != nullptr; }
    bool number_float(number_float_t v, const string_t&) { return place(v) != nullptr; }
    bool string(string_t& v) { return place(std::move(v)) != nullptr; }
    bool binary(binary_t& v) { return place(std::move(v)) != nullptr; }
    bool start_object(std::size_t) {
        open_.push_back(place(Json::value_t::object));
        return true;
    }
    bool key(string_t& k) {
        MemberList& list = open_.back()->get_ref<Members&>();
        list.emplace_back(std::move(k), nullptr);
        member_ = &list.back().second;
        return true;
    }
    bool end_object() {
        mergeRepeatedKeys(open_.back()->get_ref<Members&>());
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        open_.push_back(place(Json::value_t::array));
        return true;
    }
    bool end_array() {
        open_.pop_back();
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        error = withoutTag(e.what());
        return false;
    }

    std::string error;

private:
    // Where a value goes: the root, the end of the open array, or the member whose key came
    // last. A container stays where it is while it is open: its parent gets no other member
    // until it closes.
    template <class V>
    Json* place(V&& v) {
        if (open_.empty()) {
            root_ = Json(std::forward<V>(v));
            return &root_;
        }
        Json& parent = *open_.back();
        if (parent.is_array()) {
            Json::array_t& a = parent.get_ref<Json::array_t&>();
            a.emplace_back(std::forward<V>(v));
            return &a.back();
        }
        *member_ = Json(std::forward<V>(v));
        return member_;
    }

    Json& root_;
    std::vector<Json*> open_;
    Json* member_ = nullptr;
};

}  // namespace

bool buildJsonTree(std::string_view text, Json& out, std::string& error) {
    out = nullptr;
    TreeBuilder builder(out);
    const bool ok = Json::sax_parse(text.begin(), text.end(), &builder);
    if (!ok) {
        error = builder.error.empty() ? "parse error" : builder.error;
        out = nullptr;
        return false;
    }
    return true;
}

}  // namespace platform
