#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kf {

// The place a member keeps of itself in a GappedList: a field of the member.
template <auto Field>
struct FieldPlace {
    template <typename T>
    std::uint32_t& operator()(T& member) const {
        return member.*Field;
    }
};

// A list in the order members joined, which a member leaves in constant time:
// it leaves a gap (null) that is closed once gaps make up half the list. Each
// member keeps its own place in the list, reached through `Place`. Iteration
// skips the gaps. A scene loses hundreds of objects in a frame from lists of
// tens of thousands; sweeping each list every time cost more than the rest of it.
template <typename T, typename Place>
class GappedList {
public:
    class Iterator {
    public:
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Iterator(T* const* at, T* const* end) : at_(at), end_(end) { skipGaps(); }
        T* operator*() const { return *at_; }
        Iterator& operator++() {
            ++at_;
            skipGaps();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        void skipGaps() {
            while (at_ != end_ && !*at_) ++at_;
        }
        T* const* at_ = nullptr;
        T* const* end_ = nullptr;
    };

    explicit GappedList(Place place = {}) : place_(place) {}

    void push(T* member) {
        place_(*member) = std::uint32_t(slots_.size());
        slots_.push_back(member);
    }
    // Keeps the list sorted by `before`, given that it is: members usually come last.
    template <typename Before>
    void insertSorted(T* member, Before before) {
        T* last = empty() ? nullptr : lastMember();
        if (!last || !before(*member, *last)) {
            push(member);
            return;
        }
        close();
        const auto at = std::upper_bound(slots_.begin(), slots_.end(), member,
                                         [&](const T* a, const T* b) { return before(*a, *b); });
        const std::size_t from = std::size_t(at - slots_.begin());
        slots_.insert(at, member);
        for (std::size_t i = from; i < slots_.size(); ++i) place_(*slots_[i]) = std::uint32_t(i);
    }
    bool contains(T& member) const {
        const std::uint32_t at = place_(member);
        return at < slots_.size() && slots_[at] == &member;
    }
    // Nothing happens for a member not in the list.
    void remove(T& member) {
        if (!contains(member)) return;
        slots_[place_(member)] = nullptr;
        if (++gaps_ * 2 >= slots_.size()) close();
    }

    Iterator begin() const { return {slots_.data(), slots_.data() + slots_.size()}; }
    Iterator end() const { return {slots_.data() + slots_.size(), slots_.data() + slots_.size()}; }
    std::size_t size() const { return slots_.size() - gaps_; }
    bool empty() const { return size() == 0; }
    // Slots by index, gaps included (null): for loops that let members join meanwhile.
    std::size_t slotCount() const { return slots_.size(); }
    T* slot(std::size_t i) const { return slots_[i]; }

private:
    T* lastMember() const {
        for (std::size_t i = slots_.size(); i-- > 0;)
            if (slots_[i]) return slots_[i];
        return nullptr;
    }
    void close() {
        std::size_t kept = 0;
        for (T* member : slots_)
            if (member) {
                place_(*member) = std::uint32_t(kept);
                slots_[kept++] = member;
            }
        slots_.resize(kept);
        gaps_ = 0;
    }

    std::vector<T*> slots_;
    std::size_t gaps_ = 0;
    Place place_;
};

}  // namespace kf
