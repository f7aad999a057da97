/*
 * Ties an object's tag, active state and components to the scene that holds it. With a scene_, tag
 * changes and new components reach the scene's indexes, and components wake once the object is
 * active and no build holds them back. An object inside a template has a null scene_ and skips all
 * that.
 */
#include "platform/core/Object.h"

#include <cassert>

#include "platform/core/Prefab.h"
#include "platform/core/Scene.h"

namespace kf {

ObjectRef::ObjectRef(Object* object) {
    // Null and template objects give an empty handle, which get() reads as nullptr.
    if (object && object->scene_) {
        scene_ = object->scene_;
        index_ = object->slot_;
        generation_ = object->generation_;
    }
}

Object* ObjectRef::get() const {
    return scene_ ? scene_->resolve(index_, generation_) : nullptr;
}

Object::Object(std::string name, Scene* scene, Prefab* prefab)
    : name_(std::move(name)), scene_(scene), prefab_(prefab), transform_(*this) {}

Object::~Object() = default;

Engine& Object::engine() const { return scene_->engine(); }

void Object::setTag(std::string tag) {
    if (tag == tag_) return;
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    if (scene_) {
        // Leave the old list before joining the new one: tagSlot_ has room for one position only.
        scene_->unindexTag(*this, old);
        scene_->indexTag(*this);
    }
}

void Object::refreshActive() {
    const Object* parent = transform_.parent();
    const bool now = active_ && (!parent || parent->hierarchyActive_);
    // Children depend on this object only through hierarchyActive_, so an unchanged value ends the
    // walk here.
    if (now == hierarchyActive_) return;
    hierarchyActive_ = now;
    for (Object* child : transform_.children()) child->refreshActive();
}

void Object::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    refreshActive();
    if (active && scene_ && activeInHierarchy() && !scene_->holdsAwake()) scene_->wakeTree(*this);
}

bool Object::persistent() const {
    for (const Object* o = this; o; o = o->transform_.parent())
        if (o->persistent_) return true;
    return false;
}

Object& Object::createChild(std::string name) {
    if (scene_) return scene_->create(std::move(name), this);
    return prefab_->create(std::move(name), this);
}

// With children A and X, where A also has a child X, a search for X returns A's, since A's subtree
// is searched before its sibling is compared.
Object* Object::findDescendant(std::string_view name) const {
    for (Object* c : transform_.children()) {
        if (c->name() == name) return c;
        if (Object* d = c->findDescendant(name)) return d;
    }
    return nullptr;
}

void Object::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    c->awoken_ = false;
    c->started_ = false;
    c->typeList_ = nullptr;  // a copy is in no list of its original's until indexed
    components_.push_back(std::move(c));
    if (!scene_) return;
    scene_->indexComponent(*components_.back());
    if (!scene_->holdsAwake() && activeInHierarchy()) scene_->wake(*components_.back());
}

}  // namespace kf
