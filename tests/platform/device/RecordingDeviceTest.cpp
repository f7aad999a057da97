#include "platform/device/RecordingDevice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kf {
namespace {

using ::testing::ElementsAre;

TEST(RecordingDeviceTest, RemembersWhatTheGameAskedFor)
{
    RecordingDevice device;
    EXPECT_FALSE(device.quitRequested());
    EXPECT_FALSE(device.screenKeptAwake());

    EXPECT_TRUE(device.openUrl("https://example.com/keepfall"));
    EXPECT_EQ(device.shareText("Play with me"), "Copied to clipboard");
    device.keepScreenAwake(true);
    device.setScreenSize(1920, 1080);
    device.quit();

    EXPECT_THAT(device.openedUrls(), ElementsAre("https://example.com/keepfall"));
    EXPECT_THAT(device.sharedTexts(), ElementsAre("Play with me"));
    EXPECT_TRUE(device.screenKeptAwake());
    EXPECT_EQ(device.screenWidth(), 1920);
    EXPECT_EQ(device.screenHeight(), 1080);
    EXPECT_TRUE(device.quitRequested());
}

} // namespace
} // namespace kf
