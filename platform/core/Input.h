#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace kf {

enum class Key : std::uint8_t {
    None, Escape, Space, Return, Tab, Backspace, Delete, LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt,
    Up, Down, Left, Right, PageUp, PageDown, Home, End,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Plus, Minus,
    Count
};
// Key names as the console and tests write them: "escape", "space", "a", "f11", "up" ...
std::string_view keyName(Key key);
std::optional<Key> keyFromName(std::string_view name);

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};  // pixels, origin bottom left
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// What a backend saw since the last frame, in the order it happened.
struct InputEvent {
    enum class Type : std::uint8_t { KeyDown, KeyUp, MouseDown, MouseUp, MouseMove, Scroll, TouchDown, TouchMove, TouchUp, Text };
    Type type;
    Key key = Key::None;
    int button = 0;            // 0 primary, 1 secondary, 2 middle
    int fingerId = 0;
    glm::vec2 position{0.0f};  // pixels, origin bottom left (mouse and touch)
    float scroll = 0.0f;
    char32_t character = 0;    // Text
};

// Fills the frame's input events (SDL in the game, a script in tests and bots).
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void poll(std::uint64_t frame, std::vector<InputEvent>& out) = 0;
};

// The input state the game reads during a frame. The first touch (the finger
// that went down while no other was held) also acts as the primary mouse
// button at its position, as on the phones the game runs on, so everything
// that reads the primary button works by touch.
class Input {
public:
    static constexpr int kMouseButtons = 3;

    // Applies one frame's events: edges reset, held state carried over.
    void beginFrame(const std::vector<InputEvent>& events);

    bool getKey(Key k) const { return held_[idx(k)]; }
    bool getKeyDown(Key k) const { return down_[idx(k)]; }
    bool getKeyUp(Key k) const { return up_[idx(k)]; }
    bool anyKeyDown() const;
    // The back key of a phone is Escape on a desktop.
    bool backKeyDown() const { return getKeyDown(Key::Escape); }

    bool getMouseButton(int b) const { return valid(b) && mouseHeld_[b]; }
    bool getMouseButtonDown(int b) const { return valid(b) && mouseDown_[b]; }
    bool getMouseButtonUp(int b) const { return valid(b) && mouseUp_[b]; }
    glm::vec2 mousePosition() const { return mouse_; }
    float scrollDelta() const { return scroll_; }

    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return int(touches_.size()); }
    const Touch* touch(int index) const { return index >= 0 && index < touchCount() ? &touches_[index] : nullptr; }

    // "Horizontal" (A/D, left/right arrows) and "Vertical" (W/S, up/down), each -1..1,
    // plus whatever a game controller adds through setAxisExtra.
    float getAxis(std::string_view name) const;
    void setAxisExtra(std::string_view name, float value);
    // The keys of an axis beside its arrows (a player's own bindings).
    void setAxisKeys(std::string_view name, Key negative, Key positive);

    const std::u32string& textThisFrame() const { return text_; }

private:
    static std::size_t idx(Key k) { return std::size_t(k); }
    static bool valid(int b) { return b >= 0 && b < kMouseButtons; }

    static constexpr std::size_t kKeys = std::size_t(Key::Count);
    std::array<bool, kKeys> held_{}, down_{}, up_{};
    std::array<bool, kMouseButtons> mouseHeld_{}, mouseDown_{}, mouseUp_{};
    glm::vec2 mouse_{0.0f};
    float scroll_ = 0.0f;
    std::vector<Touch> touches_;
    std::u32string text_;
    float extraHorizontal_ = 0.0f, extraVertical_ = 0.0f;
    std::array<Key, 2> horizontalKeys_{Key::A, Key::D}, verticalKeys_{Key::S, Key::W};  // negative, positive
    std::optional<int> primaryFinger_;  // the touch that acts as the primary button

    // A button's held state, with its edge this frame.
    void setButton(int b, bool held);
};

// Input given ahead of time: events queued for given frames. Tests, bots and
// the automation console drive the game through it, the same path as a person.
class ScriptedInput : public InputSource {
public:
    void at(std::uint64_t frame, InputEvent e) { queued_.push_back({frame, e}); }
    // Queues for the next frame polled.
    void next(InputEvent e) { queued_.push_back({0, e}); }
    void poll(std::uint64_t frame, std::vector<InputEvent>& out) override;
    bool idle() const { return queued_.empty(); }

    static InputEvent keyDown(Key k) { return {InputEvent::Type::KeyDown, k}; }
    static InputEvent keyUp(Key k) { return {InputEvent::Type::KeyUp, k}; }
    static InputEvent mouseDown(glm::vec2 p, int button = 0) { return {InputEvent::Type::MouseDown, Key::None, button, 0, p}; }
    static InputEvent mouseUp(glm::vec2 p, int button = 0) { return {InputEvent::Type::MouseUp, Key::None, button, 0, p}; }
    static InputEvent mouseMove(glm::vec2 p) { return {InputEvent::Type::MouseMove, Key::None, 0, 0, p}; }
    static InputEvent touchDown(int finger, glm::vec2 p) { return {InputEvent::Type::TouchDown, Key::None, 0, finger, p}; }
    static InputEvent touchMove(int finger, glm::vec2 p) { return {InputEvent::Type::TouchMove, Key::None, 0, finger, p}; }
    static InputEvent touchUp(int finger, glm::vec2 p) { return {InputEvent::Type::TouchUp, Key::None, 0, finger, p}; }

private:
    struct Queued {
        std::uint64_t frame;  // 0: the next frame polled
        InputEvent event;
    };
    std::vector<Queued> queued_;
};

}  // namespace kf
