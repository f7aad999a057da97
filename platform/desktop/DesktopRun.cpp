#include "platform/desktop/DesktopRun.h"

#include <stdexcept>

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
        if (device->screenKeptAwake() == bool(SDL_IsScreenSaverEnabled()))
            device->screenKeptAwake() ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    }
    if (const auto* quality = engine.service<QualitySettings>()) window.setVsync(quality->vSyncCount > 0);
}

}  // namespace

DesktopRun::DesktopRun(Engine& engine, const DesktopOptions& options)
    : engine_(engine),
      options_(options),
      screenshot_(!options.screenshotPath.empty()),
      frames_(screenshot_ ? std::max(options.frames, 1) : options.frames) {
    // With --touch the mouse plays a finger, so the touch controls can be tried.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, options.touch ? "1" : "0");
    sdlStarted_ = SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0;
    if (!sdlStarted_) spdlog::warn("SDL events or game controllers unavailable: {}", SDL_GetError());
}

std::unique_ptr<DesktopRun> DesktopRun::open(Engine& engine, const DesktopOptions& options) {
    std::unique_ptr<DesktopRun> run(new DesktopRun(engine, options));
    try {
        run->window_ = std::make_unique<Window>(Window::Options{"Keepfall", options.width, options.height, options.fullscreen});
    } catch (const std::exception& e) {
        spdlog::error("no window: {}", e.what());
        return nullptr;
    }
    run->input_ = std::make_unique<SdlInput>();
    engine.setInputSource(run->input_.get());
    try {
        run->drawing_ = std::make_unique<DesktopFrame>(engine);
    } catch (const std::exception& e) {
        spdlog::error("the renderer could not start: {}", e.what());
        return nullptr;
    }
    run->audio_ = std::make_unique<DesktopAudio>(engine);
    run->pointer_ = std::make_unique<MouseCursor>();
    run->last_ = SDL_GetPerformanceCounter();
    return run;
}

DesktopRun::~DesktopRun() {
    // The reverse of opening: what draws and plays goes before the window and SDL.
    pointer_.reset();
    audio_.reset();
    drawing_.reset();
    if (input_) engine_.setInputSource(nullptr);
    input_.reset();
    window_.reset();
    SDL_Quit();
}

// Hands the window's events to the input; false once the window was closed.
bool DesktopRun::pollEvents() {
    SDL_Event e;
    bool closed = false;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) closed = true;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) window_->toggleFullscreen();
        input_->handle(e);
    }
    return !closed;
}

// The time since the last frame; a screenshot steps the fixed 1/60 s.
double DesktopRun::nextStep() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double real = double(now - last_) / double(SDL_GetPerformanceFrequency());
    last_ = now;
    return screenshot_ ? kScreenshotStep : real;
}

std::optional<int> DesktopRun::frame() {
    if (frames_ != 0 && frame_ >= frames_) return 0;
    ++frame_;
    if (!pollEvents()) return 0;
    syncScreen(engine_, *window_, *input_, options_.touch);
    input_->applyControllerAxes(engine_.input());

    const double step = nextStep();
    if (options_.beforeFrame) options_.beforeFrame(step);
    engine_.frame(step);
    if (engine_.quitRequested()) return 0;
    pointer_->show(engine_.screen().cursor);

    const glm::ivec2 size = window_->drawableSize();
    drawing_->draw(size);
    if (screenshot_ && frame_ == frames_) return writePng(options_.screenshotPath, size, readFramePixels(size)) ? 0 : 3;
    window_->swap();
#ifndef __EMSCRIPTEN__
    // Nothing to show; the browser holds back a hidden page's frames itself.
    if (SDL_GetWindowFlags(window_->handle()) & SDL_WINDOW_MINIMIZED) SDL_Delay(50);
#endif
    return std::nullopt;
}

}  // namespace kf
