/*
 * Swaps the SDL pointer by name. The first show of a name paints its picture and builds a cursor
 * from it; later ones reuse the stored cursor, which this class owns until its destructor frees
 * it.
 */
#include "platform/desktop/MouseCursor.h"

#include <cstring>

#include <SDL2/SDL.h>
#include <spdlog/spdlog.h>

#include "platform/desktop/ProceduralArt.h"

namespace kf {

MouseCursor::~MouseCursor() {
    // The default pointer is set first, so that none of the cursors is freed while SDL still shows
    // it.
    SDL_SetCursor(SDL_GetDefaultCursor());
    for (auto& [name, cursor] : cursors_)
        if (cursor) SDL_FreeCursor(cursor);
}

SDL_Cursor* MouseCursor::make(const std::string& name) {
    const auto image = paintSprite(name);
    if (!image) {
        spdlog::warn("no cursor image named \"{}\": the system pointer shows", name);
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image->size.x, image->size.y, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    // Painted images keep their bottom row first; SDL wants the top row first.
    const int row = image->size.x * 4;
    // Rows are copied singly because SDL may pad them: pitch can be larger than row.
    for (int y = 0; y < image->size.y; ++y)
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch,
                    image->rgba.data() + (image->size.y - 1 - y) * row, std::size_t(row));
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, 1, 1);  // the arrow's tip
    SDL_FreeSurface(surface);
    return cursor;
}

void MouseCursor::show(const std::string& name) {
    if (name == shown_) return;
    shown_ = name;
    SDL_Cursor* cursor = nullptr;
    if (!name.empty()) {
        auto it = cursors_.find(name);
        // A null from make is stored too, so a missing picture is tried and warned about once.
        if (it == cursors_.end()) it = cursors_.emplace(name, make(name)).first;
        cursor = it->second;
    }
    SDL_SetCursor(cursor ? cursor : SDL_GetDefaultCursor());
}

}  // namespace kf
