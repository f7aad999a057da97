#pragma once
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace kf {

// The game's window and its OpenGL context: OpenGL ES 3.0 where the driver
// has it, desktop OpenGL 3.3 core otherwise. High-DPI aware: the drawable
// (pixels) may be larger than the window (screen points).
class Window {
public:
    struct Options {
        std::string title = "Keepfall";
        int width = 1280, height = 720;
        bool fullscreen = false;
        bool hidden = false;
    };
    // Opens the window; throws std::runtime_error with SDL's reason when no
    // window or no context can be had.
    explicit Window(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 drawableSize() const;
    glm::ivec2 windowSize() const;
    // Pixels per screen point (1 unless the display is high-DPI).
    glm::vec2 pixelScale() const;
    float dpi() const;

    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    void setVsync(bool on);
    void swap();
    bool es() const { return es_; }
    SDL_Window* handle() const { return window_; }

private:
    bool createContext(bool es);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool es_ = true;
    bool fullscreen_ = false;
    int vsync_ = -1;
};

}  // namespace kf
