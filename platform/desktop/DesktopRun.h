#pragma once
#include <memory>
#include <optional>

#include <SDL2/SDL.h>

#include "platform/desktop/DesktopRunner.h"

namespace kf {

class DesktopAudio;
class DesktopFrame;
class MouseCursor;
class SdlInput;
class Window;

// One run of the engine in a window, a frame at a time: the desktop calls frame()
// in a loop, the browser from its frame callback. Owns SDL, the window, the
// drawing, the sound and the engine's input source for as long as it lives.
class DesktopRun {
public:
    // Opens the window and the renderer; nullptr (with the reason logged) when
    // either cannot be had.
    static std::unique_ptr<DesktopRun> open(Engine& engine, const DesktopOptions& options);
    ~DesktopRun();
    DesktopRun(const DesktopRun&) = delete;
    DesktopRun& operator=(const DesktopRun&) = delete;

    // Plays one frame: events, the engine's step, drawing. Returns the run's
    // exit code once it has ended (see runDesktop), nothing while it goes on.
    std::optional<int> frame();

private:
    DesktopRun(Engine& engine, const DesktopOptions& options);
    bool pollEvents();
    double nextStep();

    Engine& engine_;
    DesktopOptions options_;
    bool screenshot_;
    int frames_;
    int frame_ = 0;
    bool sdlStarted_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<SdlInput> input_;
    std::unique_ptr<DesktopFrame> drawing_;
    std::unique_ptr<DesktopAudio> audio_;
    std::unique_ptr<MouseCursor> pointer_;
    Uint64 last_ = 0;
};

}  // namespace kf
