#pragma once
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace kf {

// Places rectangles in a square texture row by row ("shelves"): good for
// glyphs and small sprites, whose heights repeat. A one-texel gap keeps
// linear filtering from bleeding between neighbours.
class ShelfPacker {
public:
    explicit ShelfPacker(int side) : side_(side) {}

    // The lower-left corner for a rectangle of this size, or nothing when full.
    std::optional<glm::ivec2> place(glm::ivec2 size);
    void clear() { shelves_.clear(); }
    int side() const { return side_; }

private:
    struct Shelf {
        int y, height, used;
    };
    int side_;
    std::vector<Shelf> shelves_;
};

}  // namespace kf
