#pragma once
// Field lists. A component or a plain record lists its fields once, in order:
//
//     void visitFields(FieldVisitor& v) override {
//         v.field("speed", speed);
//         v.field("target", target);   // a Ref<...>: remapped when copied
//     }
//
// The same list drives copy remapping, the scene dump, JSON records and the inspector.
// A visitor overrides only the kinds it cares about; the rest default to doing nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/math/types.hpp"
#include "platform/scene/ref.hpp"

namespace platform {

class FieldVisitor;
class EventListBase;
class DataAsset;

/// Access to a list field without knowing its element type.
class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual size_t size() const = 0;
    virtual void resize(size_t n) = 0;
    /// Visits element i as an unnamed field.
    virtual void visitElement(size_t i, FieldVisitor& v) = 0;
};

/// Access to a nested record field.
class RecordAccess {
public:
    virtual ~RecordAccess() = default;
    virtual void visitFields(FieldVisitor& v) = 0;
};

template <class T>
concept FieldRecord = requires(T& t, FieldVisitor& v) {
    t.visitFields(v);
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsSharedAsset : std::false_type {};
template <class T>
requires std::is_base_of_v<DataAsset, T>
struct IsSharedAsset<std::shared_ptr<const T>> : std::true_type {
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void onValue(std::string_view, bool&) {}
    virtual void onValue(std::string_view, int32_t&) {}
    virtual void onValue(std::string_view, float&) {}
    virtual void onValue(std::string_view, double&) {}
    virtual void onValue(std::string_view, std::string&) {}
    virtual void onValue(std::string_view, Vec2&) {}
    virtual void onValue(std::string_view, Vec3&) {}
    virtual void onValue(std::string_view, Quat&) {}
    virtual void onValue(std::string_view, Color&) {}
    /// Enumerations are visited as their 32-bit integer value. `valueCount` is the number of
    /// values the enumeration names (0 to valueCount - 1), or -1 when it does not say.
    virtual void onEnum(std::string_view name, int32_t& value, int32_t /*valueCount*/) {
        onValue(name, value);
    }
    /// A reference to an object or component; `typeName` names the referenced type.
    virtual void onRef(std::string_view, RefBase&, std::string_view /*typeName*/) {}
    virtual void onList(std::string_view, ListAccess&) {}
    virtual void onRecord(std::string_view, RecordAccess&) {}
    virtual void onEvent(std::string_view, EventListBase&) {}
    /// A shared, read-only data asset (only its identity is visited).
    virtual void onAsset(std::string_view, std::shared_ptr<const DataAsset>&) {}

    template <class T>
    void field(std::string_view name, T& value);
};

namespace detail {

template <class T>
class VectorAccess final : public ListAccess {
public:
    explicit VectorAccess(std::vector<T>& v) : v_(v) {}
    size_t size() const override { return v_.size(); }
    void resize(size_t n) override { v_.resize(n); }
    void visitElement(size_t i, FieldVisitor& v) override { v.field("", v_[i]); }

private:
    std::vector<T>& v_;
};

template <class T>
class RecordRef final : public RecordAccess {
public:
    explicit RecordRef(T& r) : r_(r) {}
    void visitFields(FieldVisitor& v) override { r_.visitFields(v); }

private:
    T& r_;
};

const char* demangledName(const char* mangled);

}  // namespace detail

/// How many values an enumeration names, when it declares `enumValueCount` beside it
/// (found by argument lookup): `constexpr int32_t enumValueCount(PowerType) { return 3; }`
/// says that 0, 1 and 2 are its values. -1 for enumerations that declare nothing.
template <class T>
requires std::is_enum_v<T>
constexpr int32_t enumValueCountOf() {
    if constexpr (requires(T t) { enumValueCount(t); })
        return static_cast<int32_t>(enumValueCount(T{}));
    else
        return -1;
}

template <class T>
void FieldVisitor::field(std::string_view name, T& value) {
    if constexpr (std::is_enum_v<T>) {
        auto i = static_cast<int32_t>(value);
        onEnum(name, i, enumValueCountOf<T>());
        value = static_cast<T>(i);
    } else if constexpr (IsRef<T>::value) {
        using Target = std::remove_pointer_t<decltype(value.get())>;
        // typeid of a pointer works for types that are only declared here.
        onRef(name, value.base(), detail::demangledName(typeid(Target*).name()));
    } else if constexpr (IsVector<T>::value) {
        detail::VectorAccess<typename T::value_type> access(value);
        onList(name, access);
    } else if constexpr (IsSharedAsset<T>::value) {
        std::shared_ptr<const DataAsset> erased = value;
        onAsset(name, erased);
        value = std::dynamic_pointer_cast<const typename T::element_type>(erased);
    } else if constexpr (std::is_base_of_v<EventListBase, T>) {
        onEvent(name, value);
    } else if constexpr (FieldRecord<T>) {
        detail::RecordRef<T> access(value);
        onRecord(name, access);
    } else {
        onValue(name, value);
    }
}

}  // namespace platform
