/*
 * Creates, wakes, starts, finds and destroys the objects in play. A new object takes a slot and
 * joins the creation-ordered list, and its components are indexed by class; awakeHold_ postpones
 * creation hooks while a tree or a whole scene is being put together. Waking a component queues
 * its object in toStart_, and the next start phase starts it and enters it in the frame hook
 * lists. Destruction has two steps: marking fills pending_, then flushDestroyed runs the hooks,
 * empties the lists, retires the handles and moves the objects to departed_, whose memory is
 * released later.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"

namespace kf {

namespace {
// Objects with this tag are in no tag list.
constexpr std::string_view kUntagged = "Untagged";
}  // namespace

Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() {
    // The engine is shutting down: no hooks run, objects just go, and every
    // handle reads as absent while they do.
    std::vector<Slot> going = std::move(slots_);
    // With no slots, resolve() fails its range check and returns nullptr. The objects die with the
    // local vector at the end of this body, while the scene's own members still exist for their
    // destructors.
    slots_.clear();
}

Object& Scene::allocate(std::string name) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = std::uint32_t(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[slot];
    s.object = std::make_unique<Object>(std::move(name), this, nullptr);
    // The object sits behind a unique_ptr, so this reference stays good when slots_ grows later;
    // the Slot reference would not.
    Object& o = *s.object;
    o.slot_ = slot;
    o.generation_ = s.generation;
    o.order_ = nextOrder_++;
    order_.push(&o);
    return o;
}

Object& Scene::create(std::string name, Object* parent) {
    Object& o = allocate(std::move(name));
    if (parent) o.transform().setParent(parent, false);
    return o;
}

// Callers raise awakeHold_ first, so attach indexes each clone without waking it and no creation
// hook sees a half-copied tree. A parent is allocated before its children and so comes earlier in
// creation order.
Object& Scene::copyTree(const Object& source, Object* parent) {
    Object& o = allocate(source.name());
    o.tag_ = source.tag_;
    indexTag(o);
    o.active_ = source.active_;
    o.persistent_ = source.persistent_;
    if (parent) o.transform_.setParent(parent, false);
    // A new object starts with hierarchyActive_ true, so the copied flag and the parent's state
    // must be worked in before the children derive theirs from it.
    o.refreshActive();
    o.transform_.setLocalPosition(source.transform_.localPosition());
    o.transform_.setLocalRotation(source.transform_.localRotation());
    o.transform_.setLocalScale(source.transform_.localScale());
    for (auto& c : source.components_) o.attach(c->clone());
    for (const Object* child : source.transform_.children()) copyTree(*child, &o);
    return o;
}

Object& Scene::instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                           Object* parent) {
    ++awakeHold_;
    Object& o = copyTree(prefab.root(), parent);
    o.transform_.setPosition(position);
    o.transform_.setRotation(rotation);
    --awakeHold_;
    if (!holdsAwake() && o.activeInHierarchy()) wakeTree(o);
    return o;
}

Object& Scene::instantiate(const Prefab& prefab, Object* parent) {
    ++awakeHold_;
    Object& o = copyTree(prefab.root(), parent);
    --awakeHold_;
    if (!holdsAwake() && o.activeInHierarchy()) wakeTree(o);
    return o;
}

Object& Scene::instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                           const std::function<void(Object&)>& prepare) {
    ++awakeHold_;
    // The holds nest: from 0, this function raises the count to 1, the inner call goes to 2 and
    // back to 1 and so wakes nothing. Only the decrement after prepare reaches 0 and lets the tree
    // wake.
    Object& o = instantiate(prefab, position, rotation);  // held: not woken yet
    prepare(o);
    --awakeHold_;
    if (!holdsAwake() && o.activeInHierarchy()) wakeTree(o);
    return o;
}

void Scene::wake(Component& c) {
    if (c.awoken_) return;
    // Set before the hook runs, so a hook that leads back here for the same component does not
    // wake it twice.
    c.awoken_ = true;
    queueStart(*c.object_);
    c.awake();
}

void Scene::wakeTree(Object& root) {
    // Index loops: a creation hook may add components or children.
    for (std::size_t i = 0; i < root.components_.size(); ++i) {
        Component& c = *root.components_[i];
        // The start phase drops hidden objects from its queue, and wake() returns early for a
        // component already woken, so the object has to be queued again here.
        if (c.awoken_ && !c.started_) queueStart(root);  // woken earlier, hidden before it started
        wake(c);
    }
    for (std::size_t i = 0; i < root.transform_.children().size(); ++i) {
        Object* child = root.transform_.children()[i];
        if (child->active_) wakeTree(*child);
    }
}

void Scene::endBuild() {
    // Builds may nest; only the outermost one wakes anything. The loop reads slotCount() afresh
    // each round because creation hooks can add objects, and components already woken are passed
    // over by wake().
    if (--awakeHold_ > 0) return;
    for (std::size_t i = 0; i < order_.slotCount(); ++i) {
        Object* o = order_.slot(i);
        if (o && !o->pendingDestroy_ && o->activeInHierarchy())
            for (std::size_t k = 0; k < o->components_.size(); ++k) wake(*o->components_[k]);
    }
}

void Scene::startNewComponents() {
    // Only objects with woken, unstarted components are visited. One hidden or
    // disabled now is queued again when it is shown or enabled.
    std::vector<ObjectRef> waiting;
    // Objects queued by start hooks land in the emptied toStart_ and wait for the next phase,
    // while this loop walks a list that no longer changes.
    waiting.swap(toStart_);
    for (const ObjectRef& ref : waiting) {
        Object* o = ref.get();
        if (!o || !o->activeInHierarchy()) continue;
        for (std::size_t k = 0; k < o->components_.size(); ++k) {
            Component& c = *o->components_[k];
            if (c.started_ || !c.awoken_ || !c.enabled_) continue;
            // The flag is set before start() runs, so an object queued more than once still has
            // each component started a single time.
            c.started_ = true;
            for (auto& list : hooked_) list.push(&c);
            c.start();
        }
    }
}

void Scene::queueStart(Object& o) {
    // Comparing with the last entry is enough to merge the usual run of components woken on one
    // object. Other duplicates are harmless because started_ is checked later.
    if (toStart_.empty() || toStart_.back() != ObjectRef(&o)) toStart_.emplace_back(&o);
}

void Scene::indexTag(Object& o) {
    if (o.tag_ == kUntagged) return;
    // Sorted by creation rather than appended, since an old object can take a tag late: order 3
    // joining a list of 2 and 5 goes between them, and tag look-ups keep creation order.
    tags_[o.tag_].insertSorted(&o, [](const Object& a, const Object& b) { return a.order_ < b.order_; });
}

void Scene::unindexTag(Object& o, const std::string& tag) {
    if (tag == kUntagged) return;
    auto it = tags_.find(tag);
    if (it == tags_.end()) return;
    it->second.remove(o);
}

Object* Scene::find(std::string_view name) const {
    for (Object* o : order_)
        if (o->name_ == name && o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<Object*> Scene::findWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    forEachWithTag(tag, [&out](Object& o) { out.push_back(&o); });
    return out;
}

Object* Scene::findWithTagFirst(std::string_view tag) const {
    auto it = tags_.find(std::string(tag));
    if (it == tags_.end()) return nullptr;
    for (Object* o : it->second)
        if (o->activeInHierarchy()) return o;
    return nullptr;
}

std::size_t Scene::countWithTag(std::string_view tag) const {
    std::size_t n = 0;
    forEachWithTag(tag, [&n](Object&) { ++n; });
    return n;
}

void Scene::markDestroyed(Object& o) {
    // An object must enter pending_ once only. A second entry would put its slot in freeSlots_
    // twice, and two later objects would then share it.
    if (o.pendingDestroy_) return;
    o.pendingDestroy_ = true;
    pending_.push_back(&o);
    for (Object* c : o.transform_.children()) markDestroyed(*c);
}

void Scene::destroy(Object& object) {
    if (object.scene_ == this) markDestroyed(object);
}

void Scene::destroy(Object& object, float delaySeconds) {
    if (object.scene_ != this) return;
    // A handle is kept rather than a pointer, so if the object goes before its time the entry
    // resolves to nullptr and is simply dropped.
    delayed_.push_back({ObjectRef(&object), engine_.clock().scaledTicks + Clock::toTicks(delaySeconds), delayedSequence_++});
    std::push_heap(delayed_.begin(), delayed_.end());
}

// Runs the destruction hooks and releases no memory. A component that was never woken gets no
// onDestroy, so the two hooks stay paired.
void Scene::free(Object& o) {
    for (auto& c : o.components_)
        if (c->awoken_) c->onDestroy();
}

void Scene::indexComponent(Component& c) {
    ComponentTypeList& list = byType_[c.typeKey()];
    c.typeList_ = &list;  // map nodes stay put
    list.items.push(&c);
}

void Scene::unindexComponent(Component& c) {
    if (c.typeList_) c.typeList_->items.remove(c);
    c.typeList_ = nullptr;
}

void Scene::freeDeparted() {
    // At least a few dozen a frame, and a quarter of the rest, so a battle's
    // steady losses never pile up.
    constexpr std::size_t kFreedPerFrame = 64;
    // With 1000 waiting, 250 go; with 100, the minimum of 64 goes and 36 remain for the next call;
    // with 40, all go.
    const std::size_t n = std::min(departed_.size(), std::max(kFreedPerFrame, departed_.size() / 4));
    departed_.resize(departed_.size() - n);
}

void Scene::flushDestroyed() {
    // Comes before this frame's destructions, so objects retired below keep their memory at least
    // until the next flush, unless a scene load clears departed_.
    freeDeparted();
    const std::int64_t now = engine_.clock().scaledTicks;
    while (!delayed_.empty() && now >= delayed_.front().tick) {
        if (Object* o = delayed_.front().object.get()) markDestroyed(*o);
        std::pop_heap(delayed_.begin(), delayed_.end());
        delayed_.pop_back();
    }

    // A destruction hook may destroy more objects: repeat until none is left.
    while (!pending_.empty()) {
        std::vector<Object*> batch;
        batch.swap(pending_);
        goneObjects_.clear();
        for (Object* o : batch) goneObjects_.insert(o);
        // Hooks run for the whole batch before anything is unlisted, so during them the batch's
        // objects can still be found and their handles still resolve.
        for (Object* o : batch) free(*o);
        // Their routines end together: one look through the running ones for the whole batch.
        engine_.routines().stopOwnedByAny(goneObjects_);
        // The scene's lists leave gaps for the batch; only parents' children are
        // swept, once per parent, asking the batch's set of addresses.
        std::vector<Object*> parents;  // that stay and lose children
        for (Object* o : batch) {
            order_.remove(*o);
            unindexTag(*o, o->tag_);
            if (Object* p = o->transform_.parent(); p && !p->pendingDestroy_) parents.push_back(p);
            for (auto& c : o->components_) {
                unindexComponent(*c);
                for (auto& list : hooked_) list.remove(*c);
            }
        }
        std::sort(parents.begin(), parents.end());
        parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
        for (Object* p : parents)
            std::erase_if(p->transform_.children_, [this](const Object* o) { return goneObjects_.contains(o); });
        for (Object* o : batch) {
            Slot& s = slots_[o->slot_];
            // This is what makes old handles read as absent: a handle to slot 5, generation 1
            // stops matching once the slot is at 2, and the next object placed there is given 2.
            ++s.generation;
            freeSlots_.push_back(o->slot_);
            departed_.push_back(std::move(s.object));
        }
    }
}

void Scene::clearForSceneLoad() {
    // Marking sets flags and fills pending_ but leaves order_ alone, so the list can be walked
    // meanwhile; removal happens in the flush.
    for (Object* o : order_)
        if (!o->persistent()) markDestroyed(*o);
    flushDestroyed();
    departed_.clear();  // a load is a pause already
}

}  // namespace kf
