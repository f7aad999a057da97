// The keyed vector behind the navigation world's agents and the crowd's members.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/core/SwapMap.h"

namespace kf {
namespace {

// Makes the same random inserts and erases in the map and in a plain vector, and compares return
// values, size and lookups after every step. Each value is ten times its key, so a mixed-up slot
// shows.
TEST(SwapMap, FollowsAPlainListThroughRandomChangesAndNeverStoresAKeyTwice) {
    SwapMap<int, int> map;
    std::vector<int> plain;  // what it should hold, in any order
    // A fixed seed makes a failing step repeatable.
    Random random(3);
    for (int step = 0; step < 2000; ++step) {
        const int key = random.range(0, 64);
        const bool present = std::find(plain.begin(), plain.end(), key) != plain.end();
        if (random.range(0, 2) == 0) {
            ASSERT_EQ(map.insert(key, key * 10), !present);
            if (!present) plain.push_back(key);
        } else {
            int removed = -1;
            ASSERT_EQ(map.erase(key, &removed), present);
            if (present) {
                EXPECT_EQ(removed, key * 10);
                std::erase(plain, key);
            }
        }
        ASSERT_EQ(map.size(), plain.size());
        for (int k : plain) ASSERT_TRUE(map.find(k) && *map.find(k) == k * 10) << "key " << k;
    }
    // Iterating yields values, not keys, in no promised order, so both sides are sorted and the
    // keys scaled by ten before they are compared.
    std::vector<int> held(map.begin(), map.end());
    std::sort(held.begin(), held.end());
    std::sort(plain.begin(), plain.end());
    for (int& k : plain) k *= 10;
    EXPECT_EQ(held, plain);
}

}  // namespace
}  // namespace kf
