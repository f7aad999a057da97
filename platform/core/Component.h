#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Routine.h"

namespace kf {

struct ComponentTypeList;

class Object;
class Engine;
class Scene;
class Overlay;
class Transform;
struct Clock;

// A behaviour attached to an object. The engine calls the hooks below; all
// run on the main thread, in the frame order given in docs/ARCHITECTURE.md.
// Components of an inactive object (or a disabled component) get no frame calls.
class Component {
public:
    virtual ~Component() = default;

    // On creation: once, when the object is first active in the scene (after
    // the whole scene is built when a scene loads; at once for a copy).
    // Find other objects here by name; they all exist by now.
    virtual void awake() {}
    // When the scene starts: once, before the component's first frame.
    virtual void start() {}
    // Every frame. (The empty base versions of update, lateUpdate and
    // onOverlay mark themselves unused, so the frame loop skips them after.)
    virtual void update() { unusedHooks_ |= kUpdateHook; }
    // After every frame's updates and resumed routines.
    virtual void lateUpdate() { unusedHooks_ |= kLateUpdateHook; }
    // A trigger contact with another collider began (between frames).
    // Do not destroy objects synchronously here beyond Scene::destroy, which is deferred anyway.
    virtual void onTriggerEnter(Object& /*other*/) {}
    // When the overlay draws: immediate-mode boxes for this frame only.
    virtual void onOverlay(Overlay& /*overlay*/) { unusedHooks_ |= kOverlayHook; }
    // Just before the object is freed at the end of a frame or scene.
    virtual void onDestroy() {}

    // Template copies clone every component; ComponentOf<T> provides this.
    virtual std::unique_ptr<Component> clone() const = 0;
    // One key per concrete class, for fast type look-ups (ComponentOf provides it).
    virtual const void* typeKey() const = 0;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool activeAndEnabled() const;

    Object& object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;
    Scene& scene() const;
    const Clock& clock() const;
    float deltaTime() const;

    // Starts a resumable routine owned by this component's object: it runs at
    // once up to its first wait and ends when the object is destroyed.
    void startRoutine(Routine routine);
    // Calls fn after delay seconds, then every period seconds, on the scaled clock.
    void invokeRepeating(std::function<void()> fn, float delay, float period);
    // Ends every routine and repeating call this component's object owns.
    void stopAllRoutines();

    static constexpr unsigned kUpdateHook = 1, kLateUpdateHook = 2, kOverlayHook = 4;
    bool usesHook(unsigned hook) const { return (unusedHooks_ & hook) == 0; }

private:
    friend class Object;
    friend class Scene;
    friend struct ComponentTypeList;
    Object* object_ = nullptr;
    ComponentTypeList* typeList_ = nullptr;  // the scene's list of this class, and the place in it
    std::uint32_t typeSlot_ = 0;
    std::uint32_t hookSlots_[3]{};  // places in the scene's lists per frame hook
    unsigned unusedHooks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
};

// Base for concrete components: gives them clone() from their copy constructor.
// Base is Component or an abstract component class shared by several kinds
// (an interface graphic, a layout group).
template <typename Derived, typename Base = Component>
class ComponentOf : public Base {
    static_assert(std::is_base_of_v<Component, Base>, "a component derives from Component");

public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    const void* typeKey() const override { return &kTypeKey; }

private:
    static constexpr char kTypeKey = 0;
};

// `dynamic_cast<T*>(c)` answered from a cache per target type: the answer
// (and the pointer adjustment) depends only on the component's concrete class,
// so each class pays for one real cast. Object::get<T> runs through here, many
// times a frame, on the worker threads too (a unit choosing its target): each
// thread keeps its own answers, so none reads what another is writing.
template <typename T>
T* componentCast(Component* c) {
    struct Answer {
        const void* key;
        std::ptrdiff_t offset;
    };
    static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
    thread_local std::vector<Answer> answers;
    const void* key = c->typeKey();
    for (const Answer& a : answers)
        if (a.key == key) return a.offset == kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + a.offset);
    T* t = dynamic_cast<T*>(c);
    answers.push_back({key, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotA});
    return t;
}
template <typename T>
const T* componentCast(const Component* c) {
    return componentCast<T>(const_cast<Component*>(c));
}

}  // namespace kf
