#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Transform.h"

namespace kf {

class Prefab;
class Scene;
class Engine;

// A scene object: a name, a tag, an active flag, a transform and components.
// Objects live either in the scene (owned by Scene, reachable through
// ObjectRef) or inside a Prefab (a template, never updated or found).
class Object {
public:
    Object(std::string name, Scene* scene, Prefab* prefab);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);

    // Showing and hiding an object is setting it active. Activating an
    // object for the first time runs its components' creation hooks.
    bool activeSelf() const { return active_; }
    // Active itself and every ancestor active (kept up to date, not walked).
    bool activeInHierarchy() const { return hierarchyActive_; }
    void setActive(bool active);

    // Persistent objects (and their children) survive scene loads.
    bool persistent() const;
    void setPersistent(bool persistent) { persistent_ = persistent; }

    bool inScene() const { return scene_ != nullptr; }
    bool destroyed() const { return pendingDestroy_; }
    Scene& scene() const { return *scene_; }
    Engine& engine() const;
    ObjectRef ref() { return ObjectRef(this); }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Creates a child object in the same place this one lives (scene or template).
    Object& createChild(std::string name);
    Object* findChild(std::string_view name) const { return transform_.findChild(name); }
    // Searches the whole subtree below this object, depth first.
    Object* findDescendant(std::string_view name) const;

    template <typename T, typename... Args>
    T& add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <typename T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = componentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = componentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    template <typename T>
    T* getInChildren() const;  // this object first, then its subtree
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Scene bookkeeping.
    std::uint32_t slot() const { return slot_; }
    std::uint32_t generation() const { return generation_; }
    std::uint64_t creationOrder() const { return order_; }
    bool before(const Object& other) const { return order_ < other.order_; }

private:
    friend class Scene;
    friend class Prefab;
    friend class ObjectRef;
    friend class Transform;
    void attach(std::unique_ptr<Component> c);
    void refreshActive();  // after the active flag or the parent changed

    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool hierarchyActive_ = true;
    bool persistent_ = false;
    bool pendingDestroy_ = false;
    Scene* scene_;
    Prefab* prefab_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
    std::uint64_t order_ = 0;
    std::uint32_t orderSlot_ = 0;  // place in the scene's list of objects
    std::uint32_t tagSlot_ = 0;    // and in the list of its tag
};

template <typename T>
T* Object::getInChildren() const {
    if (T* t = get<T>()) return t;
    for (Object* c : transform_.children())
        if (T* t = c->getInChildren<T>()) return t;
    return nullptr;
}

}  // namespace kf
