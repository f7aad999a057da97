#include "battle/TargetGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace keepfall {

namespace {
constexpr float kCellSize = 4.0f;    // twice the hold distance: a hold search touches at most 4 cells
constexpr int kMaxCellsPerAxis = 256;  // a stray far unit widens the cells instead of the grid
// Float rounding in cell binning and distances; far smaller than anything a unit does.
constexpr float kMargin = 0.01f;
constexpr float kSquaredSlack = 1.0001f;

bool finite(const glm::vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Whether anything at least `dz` away along z and `dx` along x lies beyond the best distance found.
bool beyondBest(float dz, float dx, float bestDistance) {
    const float reach = bestDistance + kMargin;
    return dz * dz + dx * dx > reach * reach;
}
}  // namespace

std::vector<TargetGrid::Entry>& TargetGrid::startBuild() {
    entries_.clear();
    return entries_;
}

void TargetGrid::build() {
    cellStart_.clear();
    cellItems_.clear();
    rowItems_.clear();
    rowSpan_.clear();
    nx_ = nz_ = 0;
    float minX = std::numeric_limits<float>::max(), maxX = -minX, minZ = minX, maxZ = -minX;
    for (const Entry& e : entries_) {
        if (!finite(e.position)) continue;  // never nearer than anything: no distance to it compares
        minX = std::min(minX, e.position.x);
        maxX = std::max(maxX, e.position.x);
        minZ = std::min(minZ, e.position.z);
        maxZ = std::max(maxZ, e.position.z);
    }
    if (minX > maxX) return;
    originX_ = minX;
    originZ_ = minZ;
    maxX_ = maxX;
    maxZ_ = maxZ;
    cellSize_ = std::max(kCellSize, std::max(maxX - minX, maxZ - minZ) / float(kMaxCellsPerAxis - 1));
    nx_ = int((maxX - minX) / cellSize_) + 1;
    nz_ = int((maxZ - minZ) / cellSize_) + 1;

    // Counting sort by cell; entries arrive in scene order, so each cell stays ascending.
    cellStart_.assign(std::size_t(nx_) * std::size_t(nz_) + 1, 0);
    cellOf_.assign(entries_.size(), std::uint32_t(-1));
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        if (!finite(entries_[k].position)) continue;
        cellOf_[k] = std::uint32_t(cellZ(entries_[k].position.z) * nx_ + cellX(entries_[k].position.x));
        ++cellStart_[cellOf_[k] + 1];
    }
    for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    cellItems_.resize(cellStart_.back());
    fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t k = 0; k < entries_.size(); ++k)
        if (cellOf_[k] != std::uint32_t(-1)) cellItems_[fill_[cellOf_[k]]++] = {entries_[k].position, std::uint32_t(k)};

    // The same cells with their items by x: a row read cell after cell is then in x
    // order, and a search starts in the cell under the unit instead of seeking.
    rowItems_ = cellItems_;
    for (std::size_t c = 0; c + 1 < cellStart_.size(); ++c)
        std::sort(rowItems_.begin() + cellStart_[c], rowItems_.begin() + cellStart_[c + 1],
                  [](const Item& a, const Item& b) { return a.position.x < b.position.x; });
    rowSpan_.assign(std::size_t(nz_), glm::vec2(std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()));
    for (int j = 0; j < nz_; ++j) {
        const std::uint32_t first = cellStart_[std::size_t(j) * std::size_t(nx_)];
        const std::uint32_t last = cellStart_[std::size_t(j + 1) * std::size_t(nx_)];
        if (first != last) rowSpan_[std::size_t(j)] = {rowItems_[first].position.x, rowItems_[last - 1].position.x};
    }
}

int TargetGrid::cellX(float x) const { return std::clamp(int(std::floor((x - originX_) / cellSize_)), 0, nx_ - 1); }
int TargetGrid::cellZ(float z) const { return std::clamp(int(std::floor((z - originZ_) / cellSize_)), 0, nz_ - 1); }

template <typename Visit>
void TargetGrid::forCell(int i, int j, Visit visit) const {
    const std::size_t c = std::size_t(j) * std::size_t(nx_) + std::size_t(i);
    for (std::uint32_t n = cellStart_[c]; n < cellStart_[c + 1]; ++n)
        if (!visit(cellItems_[n])) return;
}

const TargetGrid::Entry* TargetGrid::firstWithin(const glm::vec3& from, float radius) const {
    if (nx_ == 0 || !finite(from)) return nullptr;
    const float reach = radius + kMargin;
    // Beyond the grid's edge the clamped cells would be the edge's, full of items too far away.
    if (from.x + reach < originX_ || from.x - reach > maxX_ || from.z + reach < originZ_ || from.z - reach > maxZ_)
        return nullptr;
    const int i0 = cellX(from.x - reach), i1 = cellX(from.x + reach);
    const int j0 = cellZ(from.z - reach), j1 = cellZ(from.z + reach);
    std::uint32_t best = std::uint32_t(-1);
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i)
            forCell(i, j, [&](const Item& item) {
                if (item.rank >= best) return false;  // ascending: nothing earlier follows in this cell
                if (glm::distance(from, item.position) <= radius) {
                    best = item.rank;
                    return false;
                }
                return true;
            });
    return best == std::uint32_t(-1) ? nullptr : &entries_[best];
}

void TargetGrid::nearestInRow(const glm::vec3& from, int cx, int j, float rowGap, std::uint32_t& best,
                              float& bestDistance) const {
    // Squared distances turn away the plainly farther ones cheaply; the slack keeps
    // every entry whose rounded distance could tie the best.
    float bestSquared = bestDistance * bestDistance * kSquaredSlack;
    auto visit = [&](const Item& item) {
        const glm::vec3 offset = item.position - from;
        if (glm::dot(offset, offset) > bestSquared) return;
        const float d = glm::distance(from, item.position);
        if (d < bestDistance || (d == bestDistance && item.rank < best)) {
            bestDistance = d;
            best = item.rank;
            bestSquared = d * d * kSquaredSlack;
        }
    };
    // Along x the items only get farther: stop on each side at the first one
    // that even the row's nearest edge would put beyond the best found.
    auto beyond = [&](float dx) { return beyondBest(rowGap, dx, bestDistance); };
    const std::size_t row = std::size_t(j) * std::size_t(nx_);
    const Item* begin = rowItems_.data() + cellStart_[row];
    const Item* end = rowItems_.data() + cellStart_[row + std::size_t(nx_)];
    const std::size_t c = row + std::size_t(cx);
    const Item* split = std::lower_bound(rowItems_.data() + cellStart_[c], rowItems_.data() + cellStart_[c + 1], from.x,
                                         [](const Item& item, float x) { return item.position.x < x; });
    for (const Item* it = split; it != end && !beyond(it->position.x - from.x); ++it) visit(*it);
    for (const Item* it = split; it != begin && !beyond(from.x - (it - 1)->position.x); --it) visit(*(it - 1));
}

const TargetGrid::Entry* TargetGrid::nearest(const glm::vec3& from, float within) const {
    if (nx_ == 0 || !finite(from)) return nullptr;
    const int cx = cellX(from.x), cz = cellZ(from.z);
    std::uint32_t best = std::uint32_t(-1);
    // Nothing farther than `within` can win: the search starts with that bound.
    float bestDistance = std::isnan(within) ? std::numeric_limits<float>::infinity() : within;
    // A row whose items cannot beat the best even at the row's nearest edge is passed by:
    // facing armies, a unit far back finds its nearest foe in a row or two of the front.
    auto visitRow = [&](int j, float gap) {
        const glm::vec2 span = rowSpan_[std::size_t(j)];
        const float dx = std::max({0.0f, span.x - from.x, from.x - span.y});
        if (!beyondBest(gap, dx, bestDistance)) nearestInRow(from, cx, j, gap, best, bestDistance);
    };
    // Rows outward from the unit's own, each direction until a row's gap, with how far the
    // whole grid lies off to the side in x, already exceeds the best.
    const float sideways = std::max({0.0f, originX_ - from.x, from.x - maxX_});
    auto reachable = [&](float gap) { return !beyondBest(gap, sideways, bestDistance); };
    visitRow(cz, 0.0f);
    bool up = true, down = true;
    for (int step = 1; up || down; ++step) {
        if (down) {
            const int j = cz - step;
            const float gap = j >= 0 ? std::max(0.0f, from.z - (originZ_ + float(j + 1) * cellSize_)) : 0.0f;
            down = j >= 0 && reachable(gap);
            if (down) visitRow(j, gap);
        }
        if (up) {
            const int j = cz + step;
            const float gap = j < nz_ ? std::max(0.0f, originZ_ + float(j) * cellSize_ - from.z) : 0.0f;
            up = j < nz_ && reachable(gap);
            if (up) visitRow(j, gap);
        }
    }
    return best == std::uint32_t(-1) ? nullptr : &entries_[best];
}

}  // namespace keepfall
