#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>
#include <glm/glm.hpp>

#include "platform/core/Input.h"

namespace kf {

// The engine key for an SDL key, if the engine knows it.
std::optional<Key> keyFromSdl(SDL_Keycode key);

// Turns SDL events into the engine's input events. Positions become drawable
// pixels with the origin at the bottom left; touch fingers get small ids
// (0, 1, ...) that are reused once a finger lifts; game-controller sticks
// feed the "Horizontal" and "Vertical" axes.
class SdlInput : public InputSource {
public:
    SdlInput();
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // The mapping from window points to drawable pixels; set on every resize.
    void setSurface(glm::ivec2 drawableSize, glm::vec2 pixelsPerPoint);
    void handle(const SDL_Event& event);
    // Sends the controllers' stick positions to the axes (call once a frame).
    void applyControllerAxes(Input& input) const;

    void poll(std::uint64_t frame, std::vector<InputEvent>& out) override;

private:
    glm::vec2 fromWindow(float x, float y) const;
    glm::vec2 fromTouch(float x, float y) const;
    int fingerSlot(SDL_FingerID id, bool allocate);
    void handleText(const char* utf8);
    void openController(int joystickIndex);
    void closeController(SDL_JoystickID id);

    std::vector<InputEvent> pending_;
    glm::ivec2 drawable_{1280, 720};
    glm::vec2 scale_{1.0f};
    static constexpr std::size_t kFingers = 10;
    std::array<std::optional<SDL_FingerID>, kFingers> fingers_{};
    std::vector<SDL_GameController*> controllers_;
};

}  // namespace kf
