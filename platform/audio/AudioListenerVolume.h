#pragma once

namespace kf {

// The global listener volume (0..1), an engine service: every source's
// volume is multiplied by it (the settings panel's volume slider and mute).
class AudioListenerVolume {
public:
    float value() const { return value_; }
    void set(float volume);  // clamped to 0..1

private:
    float value_ = 1.0f;
};

}  // namespace kf
