/*
 * Makes one request of each kind to a RecordingDevice and reads them back; the awake flag is also
 * read before its request, which pins its starting value to false.
 */
#include "platform/device/RecordingDevice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kf {
namespace {

using ::testing::ElementsAre;

TEST(RecordingDeviceTest, RemembersWhatTheGameAskedFor)
{
    RecordingDevice device;
    EXPECT_FALSE(device.screenKeptAwake());

    EXPECT_TRUE(device.openUrl("https://example.com/keepfall"));
    EXPECT_EQ(device.shareText("Play with me"), "Copied to clipboard");
    device.keepScreenAwake(true);

    EXPECT_THAT(device.openedUrls(), ElementsAre("https://example.com/keepfall"));
    EXPECT_THAT(device.sharedTexts(), ElementsAre("Play with me"));
    EXPECT_TRUE(device.screenKeptAwake());
}

} // namespace
} // namespace kf
