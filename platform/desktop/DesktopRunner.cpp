/*
 * Opens the window, renderer and sound, then loops: drain the events, bring the engine's screen
 * and input up to date, step the engine, draw, show. The order of the local objects in runDesktop
 * matters, because they are destroyed in reverse: sound and drawing go first, then the input
 * source is detached, then the window closes, and SDL quits last. Frames advance by measured time,
 * or by a fixed step for a screenshot.
 */
#include "platform/desktop/DesktopRunner.h"

#include <memory>
#include <stdexcept>

#include <SDL2/SDL.h>
#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/desktop/DesktopAudio.h"
#include "platform/desktop/DesktopFrame.h"
#include "platform/desktop/MouseCursor.h"
#include "platform/desktop/Screenshot.h"
#include "platform/desktop/SdlInput.h"
#include "platform/desktop/Window.h"
#include "platform/device/DeviceService.h"
#include "platform/render/QualitySettings.h"

namespace kf {

namespace {

constexpr double kScreenshotStep = 1.0 / 60.0;

// SDL's subsystems for the length of a run; the window and sound open their own.
class SdlSession {
public:
    SdlSession() {
        if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
            spdlog::warn("SDL events or game controllers unavailable: {}", SDL_GetError());
    }
    ~SdlSession() { SDL_Quit(); }
};

// Keeps the engine's view of the window current: the screen size in pixels,
// its density, vertical sync and the screen saver.
void syncScreen(Engine& engine, Window& window, SdlInput& input, bool touch) {
    const glm::ivec2 size = window.drawableSize();
    Screen& screen = engine.screen();
    screen.width = size.x;
    screen.height = size.y;
    screen.dpi = window.dpi();
    screen.touchScreen = touch;
    input.setSurface(size, window.pixelScale());
    if (auto* device = engine.service<DeviceService>()) {
        // Equal flags mean the two disagree: kept awake while the saver is enabled, or not kept
        // awake while it is disabled. SDL is called only then, not every frame.
        if (device->screenKeptAwake() == bool(SDL_IsScreenSaverEnabled()))
            device->screenKeptAwake() ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    }
    if (const auto* quality = engine.service<QualitySettings>()) window.setVsync(quality->vSyncCount > 0);
}

}  // namespace

int runDesktop(Engine& engine, const DesktopOptions& options) {
    const bool screenshot = !options.screenshotPath.empty();
    // At least one, because a screenshot run with 0 would loop without end and never reach its
    // last frame.
    const int frames = screenshot ? std::max(options.frames, 1) : options.frames;
    // With --touch the mouse plays a finger, so the touch controls can be tried.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, options.touch ? "1" : "0");
    SdlSession sdl;

    std::unique_ptr<Window> window;
    try {
        window = std::make_unique<Window>(Window::Options{"Keepfall", options.width, options.height, options.fullscreen});
    } catch (const std::exception& e) {
        spdlog::error("no window: {}", e.what());
        return 1;
    }
    SdlInput input;
    engine.setInputSource(&input);
    // Clears the engine's pointer to input on every way out, the early return below included;
    // declared after input so that it runs while input still exists.
    struct Detach {
        Engine& engine;
        ~Detach() { engine.setInputSource(nullptr); }
    } detach{engine};

    std::unique_ptr<DesktopFrame> drawing;
    try {
        drawing = std::make_unique<DesktopFrame>(engine);
    } catch (const std::exception& e) {
        spdlog::error("the renderer could not start: {}", e.what());
        return 1;
    }

    DesktopAudio audio(engine);
    MouseCursor pointer;

    // Taken after all the set-up, so that the first step does not include the time spent opening
    // things.
    Uint64 last = SDL_GetPerformanceCounter();
    const double ticksPerSecond = double(SDL_GetPerformanceFrequency());
    for (int frame = 1; frames == 0 || frame <= frames; ++frame) {
        SDL_Event e;
        bool closed = false;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) closed = true;
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) window->toggleFullscreen();
            input.handle(e);
        }
        if (closed) break;
        // Comes after the events, so that a resize or F11 toggle handled above already counts in
        // this frame's engine step.
        syncScreen(engine, *window, input, options.touch);
        input.applyControllerAxes(engine.input());

        const Uint64 now = SDL_GetPerformanceCounter();
        const double real = double(now - last) / ticksPerSecond;
        last = now;
        // With a screenshot the speed of the machine plays no part: 90 frames are 1.5 s of game
        // time.
        const double step = screenshot ? kScreenshotStep : real;
        if (options.beforeFrame) options.beforeFrame(step);
        engine.frame(step);
        if (engine.quitRequested()) break;
        pointer.show(engine.screen().cursor);

        const glm::ivec2 size = window->drawableSize();
        drawing->draw(size);
        // Read before the swap, after which the back buffer's contents are undefined.
        if (screenshot && frame == frames) return writePng(options.screenshotPath, size, readFramePixels(size)) ? 0 : 3;
        window->swap();
        if (SDL_GetWindowFlags(window->handle()) & SDL_WINDOW_MINIMIZED) SDL_Delay(50);  // nothing to show
    }
    return 0;
}

}  // namespace kf
