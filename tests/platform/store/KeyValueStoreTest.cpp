// Behaviour every store shares, run against both the memory store and the file store.
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "tests/platform/store/LogCapture.h"
#include "tests/platform/store/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace kf {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

// One store implementation to test: a name for the test output and a function that opens it. The
// memory store ignores the directory.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<KeyValueStore>(const test::TempDir&)> open;
};

// Each test gets a new directory and a new store, so keys never carry over between tests. The
// directory is declared first because the store may keep a file in it: members are destroyed in
// reverse order, so the store goes before its directory.
class KeyValueStoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    test::TempDir dir;
    std::unique_ptr<KeyValueStore> store = GetParam().open(dir);
};

TEST_P(KeyValueStoreTest, AbsentKeysReadAsZeroValues)
{
    EXPECT_FALSE(store->hasKey("gems"));
    EXPECT_EQ(store->getInt("gems"), 0);
    EXPECT_EQ(store->getFloat("volume"), 0.0f);
    EXPECT_EQ(store->getString("CurrentLevel"), "");
    // Asked again because reading an absent key must not create it.
    EXPECT_FALSE(store->hasKey("gems"));
}

TEST_P(KeyValueStoreTest, IntegersRoundTrip)
{
    // One key is reused, so each pass also overwrites the value before it. The two limits would
    // expose storage narrower than 32 bits.
    const std::int32_t values[] = {0, 1, -1, 75, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max()};
    for (std::int32_t value : values) {
        store->setInt("gems", value);
        EXPECT_EQ(store->getInt("gems"), value);
        EXPECT_TRUE(store->hasKey("gems"));
    }
}

TEST_P(KeyValueStoreTest, FloatsRoundTripExactly)
{
    // Compared with exact equality: 0.1f would expose rounding through short decimal text, and the
    // smallest denormal would expose flushing to zero.
    const float values[] = {0.0f, 1.0f, -2.0f, 0.1f, 0.35f, 1e-30f, 3.4e38f,
                            std::numeric_limits<float>::denorm_min()};
    for (float value : values) {
        store->setFloat("ambientLight", value);
        EXPECT_EQ(store->getFloat("ambientLight"), value);
    }
}

TEST_P(KeyValueStoreTest, StringsRoundTrip)
{
    using namespace std::string_literals;
    // The s suffix keeps the full length, so a\0b has three bytes; a plain literal would end at
    // the zero byte. The list also covers multi-byte characters and a long value.
    const std::string values[] = {""s, "1"s, "Sir Lancelot"s, "caf\xC3\xA9 \xE5\x9F\x8E"s, "a\0b"s,
                                  std::string(10000, 'x')};
    for (const std::string& value : values) {
        store->setString("Username", value);
        EXPECT_EQ(store->getString("Username"), value);
        EXPECT_TRUE(store->hasKey("Username"));
    }
}

TEST_P(KeyValueStoreTest, KeysAreCaseSensitiveAndExact)
{
    store->setInt("camera", 1);
    // SavedLevel1 is a prefix of SavedLevel10 and SavedLevel is a prefix of it, so any prefix
    // matching would be caught.
    store->setInt("SavedLevel1", 1);
    EXPECT_EQ(store->getInt("Camera"), 0);
    EXPECT_EQ(store->getInt("SavedLevel10"), 0);
    EXPECT_FALSE(store->hasKey("SavedLevel"));
    EXPECT_EQ(store->getInt("camera"), 1);
}

TEST_P(KeyValueStoreTest, WrongTypeReadIsLoggedAndReadsAsAbsent)
{
    // Must exist before the bad reads, since it only collects what is logged during its lifetime.
    test::LogCapture log;
    store->setFloat("camMoveSpeed", 1.0f);
    store->setString("CurrentLevel", "12");
    store->setInt("CurrentLevell", 12);

    EXPECT_EQ(store->getInt("camMoveSpeed"), 0);
    EXPECT_EQ(store->getString("camMoveSpeed"), "");
    // The text 12 is not converted to a number; a mismatched type reads as zero or as an empty
    // string.
    EXPECT_EQ(store->getInt("CurrentLevel"), 0);
    EXPECT_EQ(store->getFloat("CurrentLevell"), 0.0f);

    // The text is searched piece by piece, so the order of the messages doesn't matter.
    EXPECT_THAT(log.text(), AllOf(HasSubstr("\"camMoveSpeed\" holds a float but was read as an integer"),
                                  HasSubstr("\"CurrentLevel\" holds a string but was read as an integer"),
                                  HasSubstr("\"CurrentLevell\" holds an integer but was read as a float")));
    // The stored values are untouched by the bad reads.
    EXPECT_EQ(store->getFloat("camMoveSpeed"), 1.0f);
    EXPECT_EQ(store->getString("CurrentLevel"), "12");
    EXPECT_EQ(store->getInt("CurrentLevell"), 12);
}

TEST_P(KeyValueStoreTest, WritingAnotherTypeReplacesTheValue)
{
    store->setInt("key", 7);
    store->setString("key", "seven");
    EXPECT_EQ(store->getString("key"), "seven");
    store->setFloat("key", 7.5f);
    EXPECT_EQ(store->getFloat("key"), 7.5f);
    // A key holds one value of one type: after the float is written, the earlier string is gone
    // and isn't kept beside it.
    EXPECT_EQ(store->getString("key"), "");
}

TEST_P(KeyValueStoreTest, DeleteAllRemovesEveryKeyAndTheStoreStaysUsable)
{
    // One key of each type, so a delete that covered only some types would leave something behind.
    store->setInt("SavedLevel3", 1);
    store->setFloat("volume", 0.5f);
    store->setString("Username", "Ada");
    store->deleteAll();
    EXPECT_FALSE(store->hasKey("SavedLevel3"));
    EXPECT_FALSE(store->hasKey("volume"));
    EXPECT_EQ(store->getString("Username"), "");

    store->setInt("gems", 40);
    EXPECT_EQ(store->getInt("gems"), 40);
}

// Each test above runs once per store. The file store opens its database inside the test's own
// directory, so it starts with no file.
INSTANTIATE_TEST_SUITE_P(
    Stores, KeyValueStoreTest,
    ::testing::Values(
        StoreKind{"Memory", [](const test::TempDir&) { return std::make_unique<MemoryStore>(); }},
        StoreKind{"Sqlite",
                  [](const test::TempDir& dir) { return std::make_unique<SqliteStore>(dir / "keepfall.db"); }}),
    [](const ::testing::TestParamInfo<StoreKind>& info) { return info.param.name; });

} // namespace
} // namespace kf
