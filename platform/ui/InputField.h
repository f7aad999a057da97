#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/ui/Event.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"

namespace kf::ui {

// A one-line text entry (the player's name). A press focuses it (or its first
// frame shown, with selectOnShow, so typing before any click is kept); while
// focused it takes the frame's typed text, Backspace removes the last
// character, and Return (or focus moving elsewhere) ends the edit and calls
// onEndEdit, Return then onSubmit. Typing past the character limit is
// refused, and says so. Its child "Text" shows the text, its child
// "Placeholder" shows while the text is empty, and its child "Count" shows the
// characters used of the limit ("7/16"), in refusedColour once a character
// did not fit (all three optional Texts).
class InputField : public ComponentOf<InputField, Selectable>, public SelectHandler, public DeselectHandler {
public:
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    Event<const std::string&> onSubmit;  // Return: the text is meant as entered

    bool selectOnShow = false;
    // What a typed character goes in as, before the limit counts it; nothing
    // leaves it out (a room code's spaces). Unset: each goes in as typed.
    std::function<std::optional<char32_t>(char32_t)> characterFilter;
    glm::vec4 countColour{0.2f, 0.2f, 0.2f, 1.0f};
    glm::vec4 refusedColour{0.8f, 0.1f, 0.1f, 1.0f};

    const std::string& text() const { return text_; }
    void setText(std::string text);  // cut to the limit; calls onValueChanged if it changes
    // Characters (not bytes) allowed; 0 means no limit.
    int characterLimit() const { return limit_; }
    void setCharacterLimit(int limit);

    // The last character typed did not fit the limit (until an edit that fits).
    bool refusedTyping() const { return refused_; }

    bool focused() const { return focused_; }
    void activate();    // focus from code
    void deactivate();  // ends the edit if focused

    void awake() override { updateVisuals(); }
    void update() override;
    void onSelect() override { activate(); }
    void onDeselect() override { deactivate(); }

private:
    // Notes this frame as shown; whether it is the first of a run of frames shown.
    bool firstFrameShown();
    // The text with this frame's typing and Backspace, and whether a character did not fit.
    std::pair<std::string, bool> typedThisFrame() const;
    void updateVisuals();
    std::string text_;
    int limit_ = 0;
    bool focused_ = false;
    bool refused_ = false;
    std::optional<std::uint64_t> lastFrameShown_;
};

}  // namespace kf::ui
