/*
 * Runs one table of addresses through two entry points: isOpenableUrl directly, and openUrl on a
 * RecordingDevice, which must give the same answer and keep only the accepted addresses. Both
 * tests share the table, so a new row covers both at once. The last test follows a refusal, where
 * the address ends up in the log.
 */
#include "platform/device/OpenableUrl.h"
#include "platform/device/RecordingDevice.h"
#include "tests/platform/store/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace kf {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct UrlCase {
    std::string address;
    bool openable;
};

// In the row with the null byte, the explicit length 21 takes the 20 characters up to the slash
// plus the null. Without it the string would end before the null and the row would hold an
// acceptable address.
const UrlCase kCases[] = {
    {"http://example.com", true},
    {"https://example.com/keepfall/privacy", true},
    {"HTTPS://Example.com/a?b=1&c=2#top", true},
    {"https://example.com/%E5%9F%8E", true},
    {"http://127.0.0.1:8080/x", true},
    {"http://[::1]/x", true},
    {"market://details?id=com.example.keepfall", true},
    {"https://example.com/?q=$(id)&r='x';s", true}, // legal URL characters, harmless without a shell
    {"", false},
    {"file:///etc/passwd", false},
    {"FILE:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"data:text/html,hello", false},
    {"ftp://example.com/file", false},
    {"example.com", false},
    {"; rm -rf ~", false},
    {"$(reboot)", false},
    {"`reboot`", false},
    {"a && b | c > d", false},
    {"--help", false},
    {" https://example.com", false},
    {"https://example.com/a b", false},
    {"https://example.com/\nrm -rf ~", false},
    {"https://example.com/\"quoted\"", false},
    {"https://example.com/a|b", false},
    {"https://example.com/a`b`", false},
    {"https://example.com/a\\b", false},
    {"https://example.com/%zz", false},
    {"https://example.com/%4", false},
    {"https://exa\xC3\xA9mple.com", false},
    {std::string("https://example.com/\0x", 21), false},
    {"https://", false},
    {"https:///path", false},
    {"https:example.com", false},
    {"market://", false},
    {"xmarket://details?id=x", false},
    {"https://example.com/" + std::string(2100, 'a'), false},
};

TEST(OpenableUrlTest, AcceptsWebAndStoreLinksOnly)
{
    for (const UrlCase& c : kCases) {
        EXPECT_EQ(isOpenableUrl(c.address), c.openable) << '"' << c.address << '"';
    }
}

TEST(OpenableUrlTest, TheDeviceOpensExactlyTheAcceptedAddresses)
{
    RecordingDevice device;
    test::LogCapture log;
    std::vector<std::string> accepted;
    for (const UrlCase& c : kCases) {
        EXPECT_EQ(device.openUrl(c.address), c.openable) << '"' << c.address << '"';
        if (c.openable) {
            accepted.push_back(c.address);
        }
    }
    // Comparing whole vectors checks order and repeats too, so a refused address that was still
    // recorded fails here.
    EXPECT_EQ(device.openedUrls(), accepted);
}

TEST(OpenableUrlTest, ARefusalIsLoggedWithTheAddressEscaped)
{
    RecordingDevice device;
    test::LogCapture log;
    EXPECT_FALSE(device.openUrl("file:///etc/passwd\nforged line"));
    // The expected text holds a backslash and an n, not a line break, so the address stays on one
    // log line.
    EXPECT_THAT(log.text(), HasSubstr("refused to open \"file:///etc/passwd\\nforged line\""));
    EXPECT_THAT(device.openedUrls(), ElementsAre());
}

} // namespace
} // namespace kf
