#pragma once
// A member that a copy of its component does not take over: copies start from T's default.
// Used for run-time handles (routines, tweens) and other per-instance state, so that copying a
// live object never hands the copy the original's running routines.
namespace Tarvok::Runner {

template <class T>
struct Fresh {
    T value{};
    Fresh() = default;
    Fresh(const Fresh&) {}
    Fresh& operator=(const Fresh&) { return *this; }
    T& operator*() { return value; }
    const T& operator*() const { return value; }
    T* operator->() { return &value; }
    const T* operator->() const { return &value; }
};

}  // namespace Tarvok::Runner
