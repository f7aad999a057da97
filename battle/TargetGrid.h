#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace kf {
class Object;
}

namespace keepfall {

// The units of one tag on a uniform grid over the ground plane, so that a
// unit choosing its target looks at the few cells around it instead of
// every enemy. Entries keep the scene's order: their index is their rank.
class TargetGrid {
public:
    struct Entry {
        glm::vec3 position;
        kf::Object* object;
    };

    // Entries in scene order.
    void build(std::vector<Entry> entries);
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

    // The first entry in scene order at most `radius` from `from`, or null.
    const Entry* firstWithin(const glm::vec3& from, float radius) const;
    // The nearest entry, the first in scene order on ties, or null if empty.
    const Entry* nearest(const glm::vec3& from) const;

private:
    int cellX(float x) const;
    int cellZ(float z) const;
    template <typename Visit>
    void forCell(int i, int j, Visit visit) const;
    // The nearest search along one row of cells, outward from column `cx`.
    void nearestInRow(const glm::vec3& from, int cx, int j, float rowGap, std::uint32_t& best,
                      float& bestDistance) const;

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> cellStart_;  // per cell, into items_; one extra at the end
    std::vector<std::uint32_t> items_;      // entry indices by cell, ascending within a cell
    // Per cell, the nearest occupied column of its row at or right of it (nx_ if none) and at or
    // left of it (-1 if none), so a far nearest search steps over empty stretches at once.
    std::vector<std::int16_t> occupiedRight_, occupiedLeft_;
    float originX_ = 0.0f, originZ_ = 0.0f, cellSize_ = 1.0f;
    int nx_ = 0, nz_ = 0;
};

}  // namespace keepfall
