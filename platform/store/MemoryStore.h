#pragma once

#include "platform/store/KeyValueStore.h"

#include <functional>
#include <map>

namespace kf {

// A store that lives only as long as the program: headless runs, tests, and the fallback
// when no store file can be opened.
class MemoryStore final : public KeyValueStore {
public:
    bool hasKey(std::string_view key) const override;
    void deleteAll() override;

protected:
    std::optional<StoredValue> load(std::string_view key) const override;
    void save(std::string_view key, StoredValue value) override;

private:
    std::map<std::string, StoredValue, std::less<>> values_;
};

} // namespace kf
