/*
 * Folds each frame's ordered events into state that stays fixed until the next frame: held flags
 * and the pointer carry over, while edges, scroll and text start afresh. The getters read what
 * beginFrame left, so it has to run after the source is polled and before game code asks. The
 * primary finger drives the same button state as the mouse, through setButton. ScriptedInput feeds
 * this path by releasing queued events once their frame comes due.
 */
#include "platform/core/Input.h"

#include <algorithm>
#include <string>

namespace kf {

namespace {
// Indexed by the Key value, so the order must match the enum; a key added there needs its name at
// the same position here.
constexpr std::array<std::string_view, std::size_t(Key::Count)> kKeyNames = {
    "none", "escape", "space", "return", "tab", "backspace", "delete", "leftshift", "rightshift", "leftctrl",
    "rightctrl", "leftalt", "up", "down", "left", "right", "pageup", "pagedown", "home", "end",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t",
    "u", "v", "w", "x", "y", "z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12", "plus", "minus"};
}  // namespace

std::string_view keyName(Key key) { return kKeyNames[std::size_t(key)]; }

// Ignores case and takes two aliases: "Enter" becomes "enter", then "return", giving Key::Return.
// The search starts at 1, so "none" yields nullopt like an unknown name.
std::optional<Key> keyFromName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (lower == "enter") lower = "return";
    if (lower == "back") lower = "escape";
    for (std::size_t i = 1; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == lower) return Key(i);
    return std::nullopt;
}

void Input::beginFrame(const std::vector<InputEvent>& events) {
    down_.fill(false);
    up_.fill(false);
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    scroll_ = 0.0f;
    text_.clear();
    // Touches that ended last frame are gone; the rest stand still until they move.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }

    for (const InputEvent& e : events) {
        switch (e.type) {
            case InputEvent::Type::KeyDown:
                // An edge needs a change of held state, so a repeated KeyDown adds none. A press
                // and release within one frame sets both edges and leaves the key not held.
                if (!held_[idx(e.key)]) down_[idx(e.key)] = true;
                held_[idx(e.key)] = true;
                break;
            case InputEvent::Type::KeyUp:
                if (held_[idx(e.key)]) up_[idx(e.key)] = true;
                held_[idx(e.key)] = false;
                break;
            case InputEvent::Type::MouseDown:
            case InputEvent::Type::MouseUp:
                // Leaves before the pointer moves, and keeps setButton's unchecked indexing within
                // its arrays.
                if (!valid(e.button)) break;
                mouse_ = e.position;
                setButton(e.button, e.type == InputEvent::Type::MouseDown);
                break;
            case InputEvent::Type::MouseMove: mouse_ = e.position; break;
            case InputEvent::Type::Scroll: scroll_ += e.scroll; break;
            case InputEvent::Type::Text: text_.push_back(e.character); break;
            case InputEvent::Type::TouchDown:
                // Keeps one entry per finger, even when an id is reused in the frame its last
                // touch ended.
                std::erase_if(touches_, [&](const Touch& t) { return t.fingerId == e.fingerId; });
                touches_.push_back({e.fingerId, e.position, glm::vec2(0.0f), TouchPhase::Began});
                if (!primaryFinger_) {
                    primaryFinger_ = e.fingerId;
                    mouse_ = e.position;
                    setButton(0, true);
                }
                break;
            case InputEvent::Type::TouchMove:
            case InputEvent::Type::TouchUp:
                for (Touch& t : touches_) {
                    if (t.fingerId != e.fingerId) continue;
                    // Sums the frame's moves, so it must precede the position update: x going 10,
                    // 14, 20 gives 4 + 6 = 10.
                    t.deltaPosition += e.position - t.position;
                    t.position = e.position;
                    if (e.type == InputEvent::Type::TouchUp) t.phase = TouchPhase::Ended;
                    else if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
                }
                // Also true when no finger is primary, since an empty optional differs from every
                // id.
                if (primaryFinger_ != e.fingerId) break;
                mouse_ = e.position;
                if (e.type == InputEvent::Type::TouchUp) {
                    setButton(0, false);
                    primaryFinger_.reset();
                }
                break;
        }
    }
}

void Input::setButton(int b, bool held) {
    if (held && !mouseHeld_[b]) mouseDown_[b] = true;
    if (!held && mouseHeld_[b]) mouseUp_[b] = true;
    mouseHeld_[b] = held;
}

bool Input::anyKeyDown() const {
    return std::any_of(down_.begin(), down_.end(), [](bool b) { return b; }) ||
           std::any_of(mouseDown_.begin(), mouseDown_.end(), [](bool b) { return b; });
}

float Input::getAxis(std::string_view name) const {
    // Opposite keys cancel, and the clamp comes last: an extra of 0.5 gives 1 with the positive
    // key held, -0.5 with the negative.
    auto axis = [this](Key neg1, Key neg2, Key pos1, Key pos2, float extra) {
        float v = extra;
        if (getKey(neg1) || getKey(neg2)) v -= 1.0f;
        if (getKey(pos1) || getKey(pos2)) v += 1.0f;
        return std::clamp(v, -1.0f, 1.0f);
    };
    if (name == "Horizontal") return axis(horizontalKeys_[0], Key::Left, horizontalKeys_[1], Key::Right, extraHorizontal_);
    if (name == "Vertical") return axis(verticalKeys_[0], Key::Down, verticalKeys_[1], Key::Up, extraVertical_);
    return 0.0f;
}

void Input::setAxisKeys(std::string_view name, Key negative, Key positive) {
    if (name == "Horizontal") horizontalKeys_ = {negative, positive};
    if (name == "Vertical") verticalKeys_ = {negative, positive};
}

// The value holds until set again; beginFrame does not reset it.
void Input::setAxisExtra(std::string_view name, float value) {
    if (name == "Horizontal") extraHorizontal_ = value;
    if (name == "Vertical") extraVertical_ = value;
}

void ScriptedInput::poll(std::uint64_t frame, std::vector<InputEvent>& out) {
    // Overdue events are released too, in the order queued rather than by frame: poll(7) delivers
    // one queued for 5, and frame 0 is always due.
    for (const Queued& q : queued_)
        if (q.frame <= frame) out.push_back(q.event);
    std::erase_if(queued_, [frame](const Queued& q) { return q.frame <= frame; });
}

}  // namespace kf
