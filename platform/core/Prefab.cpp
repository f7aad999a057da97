/*
 * Builds templates and files them by name. Template nodes are made with a null scene and their
 * prefab as owner, stored flat in nodes_, while the tree shape lives in their transforms.
 */
#include "platform/core/Prefab.h"

namespace kf {

Prefab::Prefab(std::string name) {
    nodes_.push_back(std::make_unique<Object>(std::move(name), nullptr, this));
    root_ = nodes_.back().get();
}

Object& Prefab::create(std::string name, Object* parent) {
    nodes_.push_back(std::make_unique<Object>(std::move(name), nullptr, this));
    Object& o = *nodes_.back();
    if (parent) o.transform().setParent(parent, false);
    return o;
}

Prefab& TemplateRegistry::add(const std::string& name) {
    // A repeated name returns the Prefab built earlier, content included, so pointers already
    // handed out keep their target.
    auto it = prefabs_.find(name);
    if (it != prefabs_.end()) return *it->second;
    return *prefabs_.emplace(name, std::make_unique<Prefab>(name)).first->second;
}

const Prefab* TemplateRegistry::find(const std::string& name) const {
    auto it = prefabs_.find(name);
    return it == prefabs_.end() ? nullptr : it->second.get();
}

std::vector<std::string> TemplateRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [name, p] : prefabs_) out.push_back(name);
    return out;
}

}  // namespace kf
