/*
 * Checks that typed reads hand out a packet's values in order, and that the first bad read ends
 * the reading: later reads give a zero value and hasMore turns false.
 */
#include <gtest/gtest.h>

#include "platform/net/StreamReader.h"

namespace kf::net {
namespace {

TEST(StreamReader, ReadsTheValuesInTheirOrder) {
    const std::vector<WireValue> values{100.0f, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0), true, glm::vec3(0, 5, 0)};
    StreamReader reader(values);
    EXPECT_EQ(reader.readFloat(), 100.0f);
    EXPECT_EQ(reader.readVector3(), glm::vec3(1, 2, 3));
    EXPECT_EQ(reader.readRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(reader.readBool());
    ASSERT_TRUE(reader.hasMore());  // the shooter's optional arrow force
    EXPECT_EQ(reader.readVector3(), glm::vec3(0, 5, 0));
    EXPECT_FALSE(reader.hasMore());
    EXPECT_FALSE(reader.failed());
}

TEST(StreamReader, AReadOfTheWrongTypeOrPastTheEndFailsAndStaysFailed) {
    const std::vector<WireValue> values{1.0f, 2.0f};
    StreamReader wrongType(values);
    // The first value is a float, so reading an int gives 0 and sets the error, which counts
    // values from 1.
    EXPECT_EQ(wrongType.readInt(), 0);
    EXPECT_TRUE(wrongType.failed());
    EXPECT_EQ(wrongType.error(), "value 1: wanted a int, got a float");
    EXPECT_EQ(wrongType.readFloat(), 0.0f);  // nothing more is read after a failure
    EXPECT_FALSE(wrongType.hasMore());

    // Both floats are used up first, so the third read fails for lack of a value rather than for
    // its type.
    StreamReader tooFar(values);
    tooFar.readFloat();
    tooFar.readFloat();
    EXPECT_EQ(tooFar.readBool(), false);
    EXPECT_EQ(tooFar.error(), "value 3: wanted a bool, the packet has only 2");
}

}  // namespace
}  // namespace kf::net
