#include "platform/desktop/ShelfPacker.h"

namespace kf {

std::optional<glm::ivec2> ShelfPacker::place(glm::ivec2 size) {
    constexpr int kGap = 1;
    const glm::ivec2 need = size + kGap;
    if (size.x <= 0 || size.y <= 0 || need.x > side_ || need.y > side_) return std::nullopt;
    // The lowest shelf that is tall enough without wasting more than half its height.
    for (Shelf& s : shelves_) {
        if (need.y <= s.height && need.y * 2 >= s.height && s.used + need.x <= side_) {
            const glm::ivec2 at{s.used, s.y};
            s.used += need.x;
            return at;
        }
    }
    const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
    if (top + need.y > side_) return std::nullopt;
    shelves_.push_back({top, need.y, need.x});
    return glm::ivec2{0, top};
}

}  // namespace kf
