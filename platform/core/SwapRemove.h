#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace kf {

// Removes items[at] in constant time by moving the last item into its place;
// `moved(item, at)` tells the moved item where it now stands. The order is
// then stable between changes and depends only on their sequence. For lists
// whose members keep their own place: a battle removes a hundred units at once
// from lists of thousands.
template <typename T, typename Moved>
void swapRemove(std::vector<T>& items, std::size_t at, Moved moved) {
    if (at + 1 != items.size()) {
        items[at] = std::move(items.back());
        moved(items[at], at);
    }
    items.pop_back();
}

}  // namespace kf
