#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GappedList.h"
#include "platform/core/Object.h"
#include "platform/core/PointerSet.h"

namespace kf {

class Engine;
class Prefab;

// The components in play of one concrete class, in creation order.
struct ComponentTypeList {
    GappedList<Component, FieldPlace<&Component::typeSlot_>> items;

    template <typename T>
    bool holds() const {
        // One class per list: the first answers for all.
        return !items.empty() && componentCast<T>(*items.begin()) != nullptr;
    }
};

// Every object in play. One Scene lives for the whole run; loading another
// scene destroys its non-persistent objects and builds the new ones into it.
// Look-ups see active objects only, in creation order ("the order the scene
// returns them").
class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }

    // Creation. A new object's components wake as they are added, unless the
    // scene is being built (then all wake once the build is done).
    Object& create(std::string name, Object* parent = nullptr);
    // A deep copy of a template, placed at a world position and rotation.
    Object& instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Object* parent = nullptr);
    Object& instantiate(const Prefab& prefab, Object* parent = nullptr);
    // A copy that `prepare` finishes before its components wake: a networked
    // copy gets its identity before its creation hooks ask whose it is.
    Object& instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        const std::function<void(Object&)>& prepare);

    // Destruction is deferred to the end of the frame: until then the object
    // stays in play and look-ups still see it.
    void destroy(Object& object);
    void destroy(Object& object, float delaySeconds);

    // Look-ups.
    Object* find(std::string_view name) const;
    std::vector<Object*> findWithTag(std::string_view tag) const;
    // fn(Object&) for each object findWithTag would return, in that order, without the list.
    template <typename Fn>
    void forEachWithTag(std::string_view tag, Fn&& fn) const {
        auto it = tags_.find(std::string(tag));
        if (it == tags_.end()) return;
        for (Object* o : it->second)
            if (o->activeInHierarchy()) fn(*o);
    }
    Object* findWithTagFirst(std::string_view tag) const;
    std::size_t countWithTag(std::string_view tag) const;
    // Components of a type (bases and interfaces included) on active objects,
    // in the objects' creation order. Answered from an index by class, not by
    // visiting every object.
    template <typename T>
    T* findObjectOfType() const {
        T* best = nullptr;
        for (const auto& [key, list] : byType_) {
            if (!list.template holds<T>()) continue;
            for (Component* c : list.items)
                if (c->object_->activeInHierarchy()) {
                    if (!best || c->object_->order_ < best->object().order_) best = componentCast<T>(c);
                    break;
                }
        }
        return best;
    }
    template <typename T>
    std::vector<T*> findObjectsOfType(bool includeHidden = false) const {
        std::vector<T*> out;
        forEachObjectOfType<T>([&](T& c) { out.push_back(&c); }, includeHidden);
        std::stable_sort(out.begin(), out.end(),
                         [](const T* a, const T* b) { return a->object().order_ < b->object().order_; });
        return out;
    }
    // fn(T&) for each component findObjectsOfType would return, in no set
    // order, without the list: for callers that order what they find their own way.
    template <typename T, typename Fn>
    void forEachObjectOfType(Fn&& fn, bool includeHidden = false) const {
        for (const auto& [key, list] : byType_) {
            if (!list.template holds<T>()) continue;
            for (Component* c : list.items)
                if (includeHidden || c->object_->activeInHierarchy()) fn(*componentCast<T>(c));
        }
    }
    // Every object in play, active or not, in creation order.
    const GappedList<Object, FieldPlace<&Object::orderSlot_>>& objects() const { return order_; }
    std::size_t objectCount() const { return order_.size(); }

    // Handle resolution (used by ObjectRef).
    Object* resolve(std::uint32_t slot, std::uint32_t generation) const {
        return slot < slots_.size() && slots_[slot].generation == generation ? slots_[slot].object.get() : nullptr;
    }

    // Engine frame phases.
    void beginBuild() { ++awakeHold_; }
    void endBuild();
    void startNewComponents();
    void queueStart(Object& o);  // its unstarted components start in the next start phase
    // Calls fn on every started, enabled component of an active object that
    // uses the given frame hook (Component::kUpdateHook ...), in the order
    // they started. Components started during the pass join from the next frame.
    template <typename Fn>
    void forEachActiveComponent(unsigned hook, Fn&& fn) {
        auto& list = hooked_[hookIndex(hook)];
        const std::size_t n = list.slotCount();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = list.slot(i);
            if (!c || !c->enabled_ || !c->object_->activeInHierarchy()) continue;
            fn(*c);
            // A component found not to use the hook (its base version ran) leaves the list.
            if (!c->usesHook(hook)) leavingHook_.push_back(c);
        }
        for (Component* c : leavingHook_) list.remove(*c);
        leavingHook_.clear();
    }
    void flushDestroyed();
    void clearForSceneLoad();  // destroys every non-persistent object now

private:
    friend class Object;
    struct Slot {
        std::unique_ptr<Object> object;
        std::uint32_t generation = 1;
    };
    Object& allocate(std::string name);
    Object& copyTree(const Object& source, Object* parent);
    void wakeTree(Object& root);
    void wake(Component& c);
    void indexTag(Object& o);
    void unindexTag(Object& o, const std::string& tag);
    void markDestroyed(Object& o);
    void free(Object& o);
    bool holdsAwake() const { return awakeHold_ > 0; }

    Engine& engine_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    GappedList<Object, FieldPlace<&Object::orderSlot_>> order_;
    std::unordered_map<std::string, GappedList<Object, FieldPlace<&Object::tagSlot_>>> tags_;
    // Destructions waiting for their time, soonest first (a heap): a battle
    // keeps a thousand fading effects waiting, and a frame looks at the due ones only.
    struct Delayed {
        ObjectRef object;
        std::int64_t tick;
        std::uint64_t sequence;  // equal times go in the order asked
        bool operator<(const Delayed& other) const {
            return tick != other.tick ? tick > other.tick : sequence > other.sequence;
        }
    };
    std::vector<Delayed> delayed_;
    std::uint64_t delayedSequence_ = 0;
    std::vector<Object*> pending_;
    PointerSet goneObjects_;  // the batch being destroyed
    // Destroyed objects, out of every list and unreachable by handles, whose
    // memory is given back a share per frame: a hundred units dying at once
    // then do not free seven hundred objects in that one frame.
    std::vector<std::unique_ptr<Object>> departed_;
    void freeDeparted();
    std::vector<ObjectRef> toStart_;
    // Started components, one list per frame hook (update, late update, overlay).
    static std::size_t hookIndex(unsigned hook) { return hook == Component::kUpdateHook ? 0 : hook == Component::kLateUpdateHook ? 1 : 2; }
    struct HookPlace {
        int hook = 0;
        std::uint32_t& operator()(Component& c) const { return c.hookSlots_[hook]; }
    };
    GappedList<Component, HookPlace> hooked_[3] = {GappedList<Component, HookPlace>(HookPlace{0}),
                                                   GappedList<Component, HookPlace>(HookPlace{1}),
                                                   GappedList<Component, HookPlace>(HookPlace{2})};
    std::vector<Component*> leavingHook_;  // found not to use the hook being run
    std::unordered_map<const void*, ComponentTypeList> byType_;
    void indexComponent(Component& c);
    void unindexComponent(Component& c);
    std::uint64_t nextOrder_ = 1;
    int awakeHold_ = 0;
};

}  // namespace kf
