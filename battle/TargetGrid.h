#pragma once
#include <cstdint>
#include <limits>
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

    // Fill the list this returns with the entries in scene order, then build:
    // the grid keeps its storage from one build to the next.
    std::vector<Entry>& startBuild();
    void build();
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

    // The first entry in scene order at most `radius` from `from`, or null.
    const Entry* firstWithin(const glm::vec3& from, float radius) const;
    // The nearest entry, the first in scene order on ties, or null if empty.
    // Given a distance an entry is known to lie within, the search only looks
    // that far (null if none does).
    const Entry* nearest(const glm::vec3& from, float within = std::numeric_limits<float>::infinity()) const;

private:
    // An entry with its position at hand, so that a search reads straight through.
    struct Item {
        glm::vec3 position;
        std::uint32_t rank;  // index into entries_, the scene order
    };

    int cellX(float x) const;
    int cellZ(float z) const;
    template <typename Visit>
    void forCell(int i, int j, Visit visit) const;
    // The nearest search along one row, outward from `from` (in column `cx`) in x.
    void nearestInRow(const glm::vec3& from, int cx, int j, float rowGap, std::uint32_t& best,
                      float& bestDistance) const;

    std::vector<Entry> entries_;
    // Cells, for the short searches: items by cell, ascending rank within a cell.
    std::vector<std::uint32_t> cellStart_;  // per cell, into cellItems_; one extra at the end
    std::vector<Item> cellItems_;
    // The same cells with their items by x, for the long searches: a row read
    // cell after cell is in x order, so a far nearest search reads only the
    // few items at the edge of a crowd.
    std::vector<Item> rowItems_;
    std::vector<glm::vec2> rowSpan_;  // per row, the least and greatest x of its items (empty: +inf, -inf)
    std::vector<std::uint32_t> cellOf_, fill_;  // build's working space
    float originX_ = 0.0f, originZ_ = 0.0f, maxX_ = 0.0f, maxZ_ = 0.0f, cellSize_ = 1.0f;
    int nx_ = 0, nz_ = 0;
};

}  // namespace keepfall
