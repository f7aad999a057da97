#pragma once
#include <functional>
#include <string>

namespace kf {

class Engine;

struct DesktopOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string screenshotPath;
    int frames = 0;  // 0 = run until quit
    bool touch = false;
    // Runs before each of the engine's frames with that frame's time: what else
    // the process keeps in step with the window (another player's engine).
    std::function<void(double seconds)> beforeFrame;
};

// Runs the engine in a window until it is closed or the game quits: SDL
// becomes the engine's input source, every frame is drawn, and sound plays
// through SDL_mixer. With a screenshot path, renders `frames` frames (at
// least one) at a fixed 1/60 s step, writes a PNG of the last and returns.
// Returns 0 on a normal end, 1 when no window or context could be had, 3 when
// the screenshot could not be written.
int runDesktop(Engine& engine, const DesktopOptions& options);

}  // namespace kf
