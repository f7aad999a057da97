#pragma once
#include <map>
#include <string>

struct SDL_Cursor;

namespace kf {

// Shows the pointer the game names in Screen::cursor: one of the painted
// cursor images, made into SDL cursors once and kept; the system's arrow for
// an empty name or one no image is painted for.
class MouseCursor {
public:
    MouseCursor() = default;
    ~MouseCursor();
    MouseCursor(const MouseCursor&) = delete;
    MouseCursor& operator=(const MouseCursor&) = delete;

    void show(const std::string& name);

private:
    SDL_Cursor* make(const std::string& name);

    std::map<std::string, SDL_Cursor*> cursors_;
    std::string shown_;
};

}  // namespace kf
