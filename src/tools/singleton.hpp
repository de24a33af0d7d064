#pragma once
// Singleton<T>: a component base that keeps one live instance per type. A second one destroys
// itself when it awakens and reports the error; the first stays the Instance.
#include "platform/engine/engine.hpp"
#include "platform/scene/component.hpp"
#include "platform/scene/scene.hpp"

namespace Tarvok::Tools {

template <class T>
class Singleton : public platform::ComponentOf<T> {
public:
    /// The live instance, or null (a destroyed instance reads as null).
    static T* Instance() { return instance_.get(); }

    void awake() override {
        T* self = static_cast<T*>(this);
        T* current = instance_.get();
        if (current != nullptr && current != self) {
            this->engine().log().error("An instance of this singleton already exists.");
            this->scene().destroy(*this);
            return;
        }
        instance_ = platform::Ref<T>(self);
    }

private:
    static inline platform::Ref<T> instance_;
};

}  // namespace Tarvok::Tools
