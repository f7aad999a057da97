#include "platform/desktop/Window.h"

#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include <SDL2/SDL.h>
#include <spdlog/spdlog.h>

#include "platform/desktop/GlApi.h"

namespace kf {

namespace {
// The window has no multisampling of its own: anti-aliasing is drawn offscreen
// (FrameTarget), so the player can change it without a new window.
void requestContext(bool es) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}
// With no display SDL falls back to a driver that shows nothing ("offscreen", "dummy"): a game
// that runs on in no window. Such a driver is taken only when named (SDL_VIDEODRIVER), as
// screenshots without a display do.
void refuseAWindowNoOneSees() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool shown = driver && std::string_view(driver) != "offscreen" && std::string_view(driver) != "dummy";
    if (shown || std::getenv("SDL_VIDEODRIVER")) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("there is no display to show it on (no X11 or Wayland display answered): run with "
                             "--headless, or SDL_VIDEODRIVER=offscreen to draw with no display (--screenshot)");
}
}  // namespace

Window::Window(const Options& options) : fullscreen_(options.fullscreen) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("no video: ") + SDL_GetError());
    refuseAWindowNoOneSees();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;

    // The context attributes must be set before the window is made, so each
    // attempt makes its own window.
    for (bool es : {true, false}) {
        requestContext(es);
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags);
        if (window_ && createContext(es)) return;
        spdlog::info("no {} context: {}", es ? "OpenGL ES 3.0" : "OpenGL 3.3 core", SDL_GetError());
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("no OpenGL ES 3.0 or OpenGL 3.3 context could be created");
}

bool Window::createContext(bool es) {
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return false;
    // A context whose functions don't load counts as no context, so the constructor moves on to
    // the next kind.
    if (!gl.load(es)) {
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        return false;
    }
    es_ = es;
    spdlog::info("drawing with {} on {}", reinterpret_cast<const char*>(gl.GetString(GL_VERSION)),
                 reinterpret_cast<const char*>(gl.GetString(GL_RENDERER)));
    return true;
}

Window::~Window() {
    // The context goes before the window it was made for.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

// A drawable 2560 wide over a window 1280 wide gives 2; a side of zero gives 1 and avoids dividing
// by zero.
glm::vec2 Window::pixelScale() const {
    const glm::ivec2 d = drawableSize(), w = windowSize();
    return {w.x > 0 ? float(d.x) / w.x : 1.0f, w.y > 0 ? float(d.y) / w.y : 1.0f};
}

float Window::dpi() const {
    float diagonal = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) == 0 && diagonal > 0.0f)
        return diagonal;
    // With no usable display figure, 96 dots per inch is scaled by the pixel ratio, so a ratio of
    // 2 gives 192.
    return 96.0f * pixelScale().x;
}

void Window::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::setVsync(bool on) {
    const int want = on ? 1 : 0;
    // vsync_ starts at -1, which matches neither value, so the first call gets through to SDL.
    if (want == vsync_) return;
    vsync_ = want;
    // Adaptive sync first where the driver has it; a refusal is not an error.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    SDL_GL_SetSwapInterval(want);
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace kf
