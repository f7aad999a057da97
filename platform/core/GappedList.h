#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kf {

// A list in the order members joined, which a member leaves in constant time:
// it leaves a gap (null) that is closed once gaps make up half the list. Each
// member keeps its own place in the list in the field `Place`. Iteration skips
// the gaps. A scene loses hundreds of objects in a frame from lists of tens of
// thousands; sweeping each list every time cost more than the rest of it.
template <typename T, std::uint32_t T::*Place>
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

    void push(T* member) {
        member->*Place = std::uint32_t(slots_.size());
        slots_.push_back(member);
    }
    void remove(T* member) {
        slots_[member->*Place] = nullptr;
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
    void close() {
        std::size_t kept = 0;
        for (T* member : slots_)
            if (member) {
                member->*Place = std::uint32_t(kept);
                slots_[kept++] = member;
            }
        slots_.resize(kept);
        gaps_ = 0;
    }

    std::vector<T*> slots_;
    std::size_t gaps_ = 0;
};

}  // namespace kf
