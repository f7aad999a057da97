/*
 * Appends scenes without reordering them, so an index from a name lookup stays good; passing on
 * its -1 for an unknown name makes the checked access throw.
 */
#include "platform/core/SceneList.h"

#include <stdexcept>

namespace kf {

void SceneList::add(std::string name, Builder builder) {
    if (indexOf(name) >= 0) throw std::invalid_argument("scene registered twice: " + name);
    entries_.push_back({std::move(name), std::move(builder)});
}

int SceneList::indexOf(const std::string& name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return int(i);
    return -1;
}

const std::string& SceneList::nameAt(int index) const { return entries_.at(std::size_t(index)).name; }

}  // namespace kf
