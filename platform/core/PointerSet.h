#pragma once
#include <bit>
#include <cstdint>
#include <vector>

namespace kf {

// A set of addresses, asked only "is this one in it?". Sweeping a long list
// for the members of a batch then costs one probe of a small table per
// element instead of a visit to each element's own memory.
class PointerSet {
public:
    void clear() { size_ = 0; slots_.assign(slots_.size(), 0); }

    void insert(const void* p) {
        if ((size_ + 1) * 2 > slots_.size()) grow();
        const std::uintptr_t key = std::uintptr_t(p);
        for (std::size_t i = slot(key);; i = (i + 1) & mask()) {
            if (slots_[i] == key) return;
            if (slots_[i] == 0) {
                slots_[i] = key;
                ++size_;
                return;
            }
        }
    }

    bool contains(const void* p) const {
        if (size_ == 0) return false;
        const std::uintptr_t key = std::uintptr_t(p);
        for (std::size_t i = slot(key);; i = (i + 1) & mask()) {
            if (slots_[i] == key) return true;
            if (slots_[i] == 0) return false;
        }
    }

    std::size_t size() const { return size_; }

private:
    std::size_t mask() const { return slots_.size() - 1; }
    std::size_t slot(std::uintptr_t key) const {
        return std::size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(slots_.size())));
    }
    void grow() {
        std::vector<std::uintptr_t> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, 0);
        size_ = 0;
        for (std::uintptr_t key : old)
            if (key) insert(reinterpret_cast<const void*>(key));
    }

    std::vector<std::uintptr_t> slots_;  // 0 marks a free slot; no object lives at address 0
    std::size_t size_ = 0;
};

}  // namespace kf
