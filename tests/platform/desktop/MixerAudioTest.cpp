// The mixer backend through SDL's disk driver, which writes the mixed
// samples to a file instead of a sound card.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/desktop/ClipSynth.h"
#include "platform/desktop/MixerAudio.h"

namespace kf {
namespace {

class MixerAudioTest : public testing::Test {
protected:
    void SetUp() override {
        path = std::filesystem::temp_directory_path() / ("keepfall-mix-" + std::to_string(::getpid()) + ".raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);  // write as fast as the mixer fills
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        std::filesystem::remove(path);
    }

    // Plays a sword clang with the listener at `listener` and returns the loudest sample written.
    int loudestWith(float listener) {
        {
            MixerAudio mixer;
            EXPECT_TRUE(mixer.open());
            mixer.setListenerVolume(listener);
            mixer.play(1, AudioClip::fromSamples("sword", synthesizeClip("sword", 22050), 22050), 1.0f, false);
            SDL_Delay(200);
        }
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_GT(bytes.size(), 1000u) << "the driver wrote the mix";
        int loudest = 0;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const auto s = std::int16_t(std::uint8_t(bytes[i]) | (std::uint8_t(bytes[i + 1]) << 8));
            loudest = std::max(loudest, std::abs(int(s)));
        }
        return loudest;
    }
    std::filesystem::path path;
};

TEST_F(MixerAudioTest, PlaysAClipAtTheListenersVolume) {
    EXPECT_GT(loudestWith(1.0f), 3000) << "a clang peaking at half scale";
    EXPECT_EQ(loudestWith(0.0f), 0) << "muted";
}

}  // namespace
}  // namespace kf
