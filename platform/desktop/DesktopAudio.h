#pragma once
#include <memory>

namespace kf {

class Engine;
class MixerAudio;

// Sound for the length of a desktop run: SDL_mixer becomes the backend of
// the engine's AudioSystem (installed if the game has none), every clip the
// game asked for gets its synthesized sound, and on leaving the engine is
// handed back its silent backend before the mixer closes.
class DesktopAudio {
public:
    explicit DesktopAudio(Engine& engine);
    ~DesktopAudio();
    DesktopAudio(const DesktopAudio&) = delete;
    DesktopAudio& operator=(const DesktopAudio&) = delete;

private:
    Engine& engine_;
    std::shared_ptr<MixerAudio> mixer_;
};

}  // namespace kf
