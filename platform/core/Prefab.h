#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace kf {

// A template: an object tree kept out of play. Its components are never
// called; Scene::instantiate makes deep copies with their own state. Fields
// of a copy that point at templates keep pointing at the same templates.
class Prefab {
public:
    explicit Prefab(std::string name);
    Prefab(const Prefab&) = delete;
    Prefab& operator=(const Prefab&) = delete;

    const std::string& name() const { return root_->name(); }
    Object& root() { return *root_; }
    const Object& root() const { return *root_; }

private:
    friend class Object;
    Object& create(std::string name, Object* parent);

    std::vector<std::unique_ptr<Object>> nodes_;
    Object* root_;
};

// Templates registered by name, for the program's lifetime (so that pointers
// to them stay valid and the network layer can create copies by name).
class TemplateRegistry {
public:
    // Registers a new, empty template; an existing one of that name is kept and returned.
    Prefab& add(const std::string& name);
    const Prefab* find(const std::string& name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, std::unique_ptr<Prefab>, std::less<>> prefabs_;
};

}  // namespace kf
