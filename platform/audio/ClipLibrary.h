#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace kf {

// The game's clips by name ("tap", "sword", "music" ...), an engine service.
// Content asks for clips by name when it builds scenes and templates; the
// desktop backend defines their sound. Asking for a name not yet defined
// gives a silent placeholder of defaultLength seconds, and a later define()
// fills that same clip, so earlier holders get the sound.
class ClipLibrary {
public:
    double defaultLength = 1.0;
    // False where nothing can hear (a headless run): content then gives the
    // clips it would make only their length, which is all the game reads.
    bool audible = true;

    AudioClipPtr get(std::string_view name);
    AudioClipPtr find(std::string_view name) const;  // nullptr when never asked for or defined
    // Sets a clip's sound (length from the samples), creating it if new.
    AudioClipPtr define(std::string_view name, std::vector<float> samples, int sampleRate, int channels = 1);
    // Sets a silent clip's length (headless runs that time a sound).
    AudioClipPtr define(std::string_view name, double length);
    std::vector<std::string> names() const;

private:
    std::map<std::string, AudioClipPtr, std::less<>> clips_;
};

}  // namespace kf
