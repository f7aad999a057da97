/*
 * Turns SDL events into the engine's input events. handle() converts each event as it arrives and
 * queues it in pending_, and poll() hands the queue over in order and empties it. Positions become
 * pixels with the origin at the bottom left, using the size and scale last given to setSurface, so
 * that must be set before the first pointer event. Controller sticks bypass the queue:
 * applyControllerAxes reads their current position.
 */
#include "platform/desktop/SdlInput.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>

#include "protocol/Utf8.h"

namespace kf {

// The ranges map by offset, so Key's letters, digits and function keys must stay consecutive:
// SDLK_c is A + 2. Keys without a match give nullopt and are dropped by handle().
std::optional<Key> keyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return Key(int(Key::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return Key(int(Key::Num0) + (key - SDLK_0));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return Key(int(Key::Num1) + (key - SDLK_KP_1));
    if (key >= SDLK_F1 && key <= SDLK_F12) return Key(int(Key::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Return;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftCtrl;
        case SDLK_RCTRL: return Key::RightCtrl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        // SDL numbers keypad 0 after keypad 9, so it cannot join the range above.
        case SDLK_KP_0: return Key::Num0;
        // '+' shares its key with '=' on most layouts.
        case SDLK_PLUS: case SDLK_EQUALS: case SDLK_KP_PLUS: return Key::Plus;
        case SDLK_MINUS: case SDLK_KP_MINUS: return Key::Minus;
        default: return std::nullopt;
    }
}

namespace {

int engineButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// A stick position -1..1 with a dead zone, so a resting stick reads 0.
float stick(SDL_GameController* c, SDL_GameControllerAxis axis) {
    // The raw value runs from -32768 to 32767, so full negative lands just past -1; the clamp
    // below trims it.
    const float v = float(SDL_GameControllerGetAxis(c, axis)) / 32767.0f;
    constexpr float kDeadZone = 0.2f;
    if (std::abs(v) < kDeadZone) return 0.0f;
    // Rescaled so that movement starts from 0 at the dead zone's edge instead of jumping to 0.2: a
    // reading of 0.6 gives 0.5.
    return std::clamp((v - std::copysign(kDeadZone, v)) / (1.0f - kDeadZone), -1.0f, 1.0f);
}

}  // namespace

SdlInput::SdlInput() = default;

SdlInput::~SdlInput() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
}

// Events already queued keep the positions worked out with the old size and scale.
void SdlInput::setSurface(glm::ivec2 drawableSize, glm::vec2 pixelsPerPoint) {
    drawable_ = drawableSize;
    scale_ = pixelsPerPoint;
}

glm::vec2 SdlInput::fromWindow(float x, float y) const {
    // Scales points to pixels and flips y: with 1080 rows and a scale of 2, y = 10 becomes 1059.
    return {x * scale_.x, float(drawable_.y - 1) - y * scale_.y};
}

glm::vec2 SdlInput::fromTouch(float x, float y) const {
    // Fingers report 0..1 of the window, both edges included: keep them on the surface.
    const glm::vec2 p{x * float(drawable_.x), float(drawable_.y - 1) - y * float(drawable_.y)};
    // At y = 1 the flip gives -1, and at x = 1 the result is one past the last column.
    return glm::clamp(p, glm::vec2(0.0f), glm::vec2(drawable_ - 1));
}

// Gives a finger the same small index from touch to release. Known ids are looked up first; a new
// one takes the lowest free slot, and only when allocate is set.
int SdlInput::fingerSlot(SDL_FingerID id, bool allocate) {
    for (std::size_t i = 0; i < kFingers; ++i)
        if (fingers_[i] == id) return int(i);
    if (!allocate) return -1;
    for (std::size_t i = 0; i < kFingers; ++i)
        if (!fingers_[i]) {
            fingers_[i] = id;
            return int(i);
        }
    return -1;  // more fingers than a phone reports: ignored
}

void SdlInput::handle(const SDL_Event& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) break;  // held state is the engine's business
            if (auto key = keyFromSdl(e.key.keysym.sym))
                pending_.push_back({e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp, *key});
            break;
        case SDL_MOUSEMOTION:
            // SDL's mouse made of touches: the engine makes its own from the first touch.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            pending_.push_back({T::MouseMove, Key::None, 0, 0, fromWindow(float(e.motion.x), float(e.motion.y))});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // The left button is 0, so only a negative result means a button to ignore.
            if (int b = engineButton(e.button.button); b >= 0)
                pending_.push_back({e.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp, Key::None, b, 0,
                                    fromWindow(float(e.button.x), float(e.button.y))});
            break;
        case SDL_MOUSEWHEEL: {
            InputEvent scroll{T::Scroll};
            // A flipped wheel reports its values negated; this turns them back.
            scroll.scroll = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
            pending_.push_back(scroll);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a touch down may claim a slot, so later moves and the release of an ignored
            // finger are dropped too.
            const int slot = fingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) break;
            const T type = e.type == SDL_FINGERDOWN ? T::TouchDown : e.type == SDL_FINGERUP ? T::TouchUp : T::TouchMove;
            pending_.push_back({type, Key::None, 0, slot, fromTouch(e.tfinger.x, e.tfinger.y)});
            // Freed after the release is queued, which still needs the slot number.
            if (e.type == SDL_FINGERUP) fingers_[std::size_t(slot)].reset();
            break;
        }
        case SDL_TEXTINPUT: handleText(e.text.text); break;
        case SDL_CONTROLLERDEVICEADDED: openController(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: closeController(e.cdevice.which); break;
        default: break;
    }
}

void SdlInput::handleText(const char* utf8) {
    // One SDL text event can hold several characters; each becomes its own event.
    for (char32_t c : proto::decodeUtf8(utf8)) {
        InputEvent text{InputEvent::Type::Text};
        text.character = c;
        pending_.push_back(text);
    }
}

// Takes a device index, as SDL's added event gives, whereas closeController takes an instance id.
void SdlInput::openController(int joystickIndex) {
    if (!SDL_IsGameController(joystickIndex)) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(joystickIndex)) controllers_.push_back(c);
}

void SdlInput::closeController(SDL_JoystickID id) {
    std::erase_if(controllers_, [id](SDL_GameController* c) {
        // The id is read before closing, as the pointer is no good afterwards.
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != id) return false;
        SDL_GameControllerClose(c);
        return true;
    });
}

void SdlInput::applyControllerAxes(Input& input) const {
    float h = 0.0f, v = 0.0f;
    for (SDL_GameController* c : controllers_) {
        h += stick(c, SDL_CONTROLLER_AXIS_LEFTX);
        v -= stick(c, SDL_CONTROLLER_AXIS_LEFTY);  // SDL's stick y grows downward
    }
    // Several controllers add up, so the sum is clamped. It is set even with none connected, when
    // both values are 0.
    input.setAxisExtra("Horizontal", std::clamp(h, -1.0f, 1.0f));
    input.setAxisExtra("Vertical", std::clamp(v, -1.0f, 1.0f));
}

void SdlInput::poll(std::uint64_t, std::vector<InputEvent>& out) {
    // Appends, leaving what the caller already has in out; clearing the queue then ensures each
    // event is delivered once.
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

}  // namespace kf
