#pragma once

#include "platform/store/KeyValueStore.h"

namespace kf {

// A store that lives only as long as the program: headless runs, tests, and the fallback
// when no store file can be opened, which says why progress is not being kept. It holds
// nothing beneath the run's own writes.
class MemoryStore final : public KeyValueStore {
public:
    MemoryStore() = default;
    explicit MemoryStore(const std::string& whyNotKept) { notKept(whyNotKept); }

protected:
    std::optional<StoredValue> load(std::string_view) const override { return std::nullopt; }
    Outcome keep(const Writes&) override { return Outcome::ThisRunOnly; }
};

} // namespace kf
