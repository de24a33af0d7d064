/*
 * Looks up and edits a material's named properties and exposes them to field visitors. Each table
 * is a vector of key and value pairs searched front to back, so new entries keep the order they
 * were added in and a lookup takes longer as the table grows. Getters fall back when the key is
 * absent, while setters overwrite the match or append an entry. Visitors reach the same vectors
 * through small adapters that hold references, not copies.
 */
#include "platform/render/material.hpp"

#include <algorithm>

#include "platform/scene/fields.hpp"

namespace platform {

namespace {
// V deduces as const inside const methods, so one template serves getters and setters. The first
// match wins: with "a" stored as 1 and again as 2, getFloat gives 1 and setFloat changes only that
// entry.
template <class V>
auto findKey(V& list, std::string_view key) {
    return std::find_if(list.begin(), list.end(), [&](auto& p) { return p.first == key; });
}
// A property table seen by field visitors as a list of {name, value} records.
template <class V>
class PropertyRecord final : public RecordAccess {
public:
    explicit PropertyRecord(std::pair<std::string, V>& p) : p_(p) {}
    void visitFields(FieldVisitor& v) override {
        v.field("name", p_.first);
        v.field("value", p_.second);
    }

private:
    std::pair<std::string, V>& p_;
};

template <class V>
class PropertyList final : public ListAccess {
public:
    explicit PropertyList(std::vector<std::pair<std::string, V>>& list) : list_(list) {}
    size_t size() const override { return list_.size(); }
    // Entries added by growing have an empty name and a default value until a visitor fills them
    // through visitElement.
    void resize(size_t n) override { list_.resize(n); }
    void visitElement(size_t i, FieldVisitor& v) override {
        PropertyRecord<V> r(list_[i]);
        v.onRecord("", r);
    }

private:
    std::vector<std::pair<std::string, V>>& list_;
};

}  // namespace

void Material::visitFields(FieldVisitor& v) {
    v.field("name", name);
    v.field("color", color);
    PropertyList<float> f(floats);
    v.onList("floats", f);
    PropertyList<Color> c(colors);
    v.onList("colors", c);
    PropertyList<std::string> t(textures);
    v.onList("textures", t);
}

bool Material::hasFloat(std::string_view key) const {
    return findKey(floats, key) != floats.end();
}

float Material::getFloat(std::string_view key, float fallback) const {
    auto it = findKey(floats, key);
    return it == floats.end() ? fallback : it->second;
}

void Material::setFloat(std::string_view key, float value) {
    auto it = findKey(floats, key);
    if (it == floats.end()) {
        floats.emplace_back(std::string(key), value);
    } else {
        it->second = value;
    }
}

bool Material::hasColor(std::string_view key) const {
    return findKey(colors, key) != colors.end();
}

Color Material::getColor(std::string_view key, const Color& fallback) const {
    auto it = findKey(colors, key);
    return it == colors.end() ? fallback : it->second;
}

void Material::setColor(std::string_view key, const Color& value) {
    auto it = findKey(colors, key);
    if (it == colors.end()) {
        colors.emplace_back(std::string(key), value);
    } else {
        it->second = value;
    }
}

const std::string& Material::getTexture(std::string_view key) const {
    // Static, so the reference returned for a missing key outlives the call.
    static const std::string kNone;
    auto it = findKey(textures, key);
    return it == textures.end() ? kNone : it->second;
}

void Material::setTexture(std::string_view key, std::string value) {
    auto it = findKey(textures, key);
    if (it == textures.end()) {
        textures.emplace_back(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

}  // namespace platform
