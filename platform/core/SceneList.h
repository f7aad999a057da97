#pragma once
#include <functional>
#include <string>
#include <vector>

namespace kf {

class Engine;

// The scenes the game can load, by name and by index (index 0 is the scene
// the game starts in). Each has a builder in content/ that creates its objects.
class SceneList {
public:
    using Builder = std::function<void(Engine&)>;

    void add(std::string name, Builder builder);
    int indexOf(const std::string& name) const;  // -1 when unknown
    const std::string& nameAt(int index) const;
    const Builder& builderAt(int index) const { return entries_.at(std::size_t(index)).builder; }
    int size() const { return int(entries_.size()); }

private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    std::vector<Entry> entries_;
};

}  // namespace kf
