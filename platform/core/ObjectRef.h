#pragma once
#include <cstdint>

namespace kf {

class Object;
class Scene;

// A small handle to a scene object: slot index plus the slot's generation.
// It reads as absent (nullptr) once the object has been destroyed, so a
// component or routine that outlives its target never dangles.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(Object* object);  // NOLINT: implicit, a live object converts to its handle

    Object* get() const;
    Object* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& other) const = default;

    std::uint32_t index() const { return index_; }
    std::uint32_t generation() const { return generation_; }

private:
    // The engine's scene, which lives as long as its engine: a handle is kept
    // only by that engine's objects and state, and reaches only its objects.
    const Scene* scene_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

// A handle to a component of type T on a scene object: absent with its object.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(T* component)  // NOLINT: implicit on purpose, like ObjectRef
        : object_(component ? &component->object() : nullptr), component_(component) {}

    T* get() const { return object_ ? component_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    Object* objectPtr() const { return object_.get(); }
    bool operator==(const Ref& other) const { return get() == other.get(); }

private:
    ObjectRef object_;
    T* component_ = nullptr;
};

}  // namespace kf
