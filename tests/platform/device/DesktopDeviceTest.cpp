// The desktop device against stand-in helper programs placed on a private PATH.
#include "platform/device/DesktopDevice.h"
#include "tests/platform/store/LogCapture.h"
#include "tests/platform/store/ScopedEnv.h"
#include "tests/platform/store/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace kf {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class DesktopDeviceTest : public ::testing::Test {
protected:
    // A stand-in for a helper program; it finds its own tools on the usual system PATH.
    void install(const std::string& name, const std::string& body)
    {
        const std::filesystem::path program = bin / name;
        // The script inherits the private PATH, which lacks cat, mv and touch, so it sets its own
        // before the body runs.
        test::writeFile(program, "#!/bin/sh\nPATH=/usr/bin:/bin\n" + body);
        // A program can't be started without its execute permission, which a newly written file
        // normally lacks.
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
    std::string output(const std::string& name) const { return (dir / name).string(); }

    // Waits (bounded) for a program started in the background to leave its output.
    std::string awaitOutput(const std::string& name) const
    {
        // Gives up after 1000 waits of 10 ms, about ten seconds. Existence alone ends the wait, so
        // a script must make its output appear complete.
        for (int i = 0; i < 1000 && !std::filesystem::exists(dir / name); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return test::readFile(dir / name);
    }

    // Order matters here, as members are built from top to bottom: the directory, bin inside it,
    // then the environment, and the device last so that it starts with the private PATH and no
    // Wayland session.
    test::TempDir dir;
    std::filesystem::path bin = [this] {
        std::filesystem::create_directory(dir / "bin");
        return dir / "bin";
    }();
    test::ScopedEnv path{"PATH", bin.string()};
    test::ScopedEnv wayland{"WAYLAND_DISPLAY", std::nullopt};
    DesktopDevice device;
};

TEST_F(DesktopDeviceTest, OpenHandsTheAddressToXdgOpenAsOneArgumentWithoutAShell)
{
    // Writing under another name and renaming keeps awaitOutput from reading a half-written file.
    // The leading count shows whether the address arrived as one argument.
    install("xdg-open", "printf '%s|%s' \"$#\" \"$1\" > " + output("args.partial") + " && mv " +
                            output("args.partial") + " " + output("args") + "\n");
    // If a shell expanded this address, the touch would leave a file named pwned behind.
    const std::string address = "https://example.com/?q=$(touch$IFS'" + output("pwned") + "')&r=1;id";

    EXPECT_TRUE(device.openUrl(address));
    EXPECT_EQ(awaitOutput("args"), "1|" + address);
    // Checked after awaitOutput, when the helper is known to have run.
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST_F(DesktopDeviceTest, ARefusedAddressNeverReachesXdgOpen)
{
    // No xdg-open on PATH: an attempt to start it would be logged as a failed start.
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "$(reboot)", ""}) {
        // A fresh capture for each address, so one refusal can't satisfy the check for the next.
        test::LogCapture log;
        EXPECT_FALSE(device.openUrl(address));
        EXPECT_THAT(log.text(), HasSubstr("refused to open"));
        EXPECT_THAT(log.text(), Not(HasSubstr("xdg-open")));
    }
}

TEST_F(DesktopDeviceTest, OpenFailsCleanlyWithoutXdgOpen)
{
    test::LogCapture log;
    EXPECT_FALSE(device.openUrl("https://example.com"));
    EXPECT_THAT(log.text(), HasSubstr("xdg-open could not be started"));
}

TEST_F(DesktopDeviceTest, ShareCopiesTheTextToTheClipboardThroughXclip)
{
    // printf repeats its format for each argument, which explains the trailing space in the
    // expected text.
    install("xclip", "printf '%s ' \"$@\" > " + output("xclip-args") + "\ncat > " + output("clipboard") + "\n");
    const std::string text = "Storm my castle! \"Keepfall\" $(id) `id`\nhttps://example.com/keepfall";

    EXPECT_EQ(device.shareText(text), "Copied to clipboard");
    // Read without waiting, so shareText must return only after the tool has finished writing.
    EXPECT_EQ(test::readFile(dir / "clipboard"), text);
    EXPECT_EQ(test::readFile(dir / "xclip-args"), "-selection clipboard ");
}

TEST_F(DesktopDeviceTest, ShareUsesWlCopyUnderWayland)
{
    // Overrides the fixture's cleared variable. Both tools are installed, so the missing xclip
    // output proves which one was chosen.
    test::ScopedEnv session("WAYLAND_DISPLAY", "wayland-0");
    install("xclip", "cat > " + output("xclip") + "\n");
    install("wl-copy", "cat > " + output("wl-copy") + "\n");

    EXPECT_EQ(device.shareText("hello"), "Copied to clipboard");
    EXPECT_EQ(test::readFile(dir / "wl-copy"), "hello");
    EXPECT_FALSE(std::filesystem::exists(dir / "xclip"));
}

TEST_F(DesktopDeviceTest, ShareFallsBackToTheOtherToolWhenOneFails)
{
    // With no Wayland session xclip is tried first, and its failure must lead on to wl-copy.
    install("xclip", "exit 1\n");
    install("wl-copy", "cat > " + output("wl-copy") + "\n");
    EXPECT_EQ(device.shareText("hello"), "Copied to clipboard");
    EXPECT_EQ(test::readFile(dir / "wl-copy"), "hello");
}

TEST_F(DesktopDeviceTest, ShareWithoutAClipboardToolLogsTheTextAndTellsThePlayer)
{
    test::LogCapture log;
    EXPECT_EQ(device.shareText("Come and play"), kCannotShare);
    EXPECT_THAT(log.text(), HasSubstr("share text: Come and play"));
}

TEST_F(DesktopDeviceTest, AToolThatQuitsWithoutReadingDoesNotEndTheGame)
{
    // Far more than a pipe holds, so the write meets a closed pipe.
    install("xclip", "exit 1\n");
    test::LogCapture log;
    // 4 << 20 is 4,194,304 bytes. Writing to a pipe with no reader raises SIGPIPE, which by
    // default ends the process, so merely reaching the check matters. There is no wl-copy to fall
    // back on, hence the refusal.
    EXPECT_EQ(device.shareText(std::string(4 << 20, 'x')), kCannotShare);
    EXPECT_THAT(log.text(), HasSubstr("xclip could not take the share text"));
}

} // namespace
} // namespace kf
