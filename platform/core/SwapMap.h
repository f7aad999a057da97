#pragma once
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kf {

// Values kept in a vector and found by key, each added or removed in constant
// time: a removed value's place goes to the last one. Iteration order is
// therefore stable between changes but not the order of insertion; it depends
// only on the sequence of changes, never on addresses. A battle adds and
// removes a hundred path-finding agents at once among thousands.
template <typename Key, typename Value>
class SwapMap {
public:
    // False, and nothing stored, when the key is already present.
    bool insert(const Key& key, Value value) {
        if (!at_.try_emplace(key, values_.size()).second) return false;
        keys_.push_back(key);
        values_.push_back(std::move(value));
        return true;
    }
    Value* find(const Key& key) {
        auto it = at_.find(key);
        return it == at_.end() ? nullptr : &values_[it->second];
    }
    // The value taken out, if the key was present.
    bool erase(const Key& key, Value* removed = nullptr) {
        auto it = at_.find(key);
        if (it == at_.end()) return false;
        const std::size_t at = it->second;
        at_.erase(it);
        if (removed) *removed = std::move(values_[at]);
        if (at + 1 != values_.size()) {
            values_[at] = std::move(values_.back());
            keys_[at] = std::move(keys_.back());
            at_[keys_[at]] = at;
        }
        values_.pop_back();
        keys_.pop_back();
        return true;
    }
    void clear() {
        values_.clear();
        keys_.clear();
        at_.clear();
    }

    std::size_t size() const { return values_.size(); }
    auto begin() { return values_.begin(); }
    auto end() { return values_.end(); }
    auto begin() const { return values_.begin(); }
    auto end() const { return values_.end(); }

private:
    std::vector<Value> values_;
    std::vector<Key> keys_;
    std::unordered_map<Key, std::size_t> at_;
};

}  // namespace kf
