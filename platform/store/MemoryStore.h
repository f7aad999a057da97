#pragma once

#include "platform/store/KeyValueStore.h"

#include <functional>
#include <map>

namespace kf {

// A store that lives only as long as the program: headless runs, tests, and the fallback
// when no store file can be opened, which says why progress is not being kept.
class MemoryStore final : public KeyValueStore {
public:
    MemoryStore() = default;
    explicit MemoryStore(const std::string& whyNotKept) { notKept(whyNotKept); }

    bool hasKey(std::string_view key) const override;

protected:
    std::optional<StoredValue> load(std::string_view key) const override;
    bool save(std::string_view key, StoredValue value) override;
    bool clear() override;

private:
    std::map<std::string, StoredValue, std::less<>> values_;
};

} // namespace kf
