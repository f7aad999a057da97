#pragma once
#include <string>

#include "platform/ui/Event.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"

namespace kf::ui {

// A one-line text entry (the player's name). A press focuses it; while focused
// it takes the frame's typed text, Backspace removes the last character, and
// Return (or focus moving elsewhere) ends the edit and calls onEndEdit. Its
// child "Text" shows the text and its child "Placeholder" (both optional Texts)
// shows while the text is empty.
class InputField : public ComponentOf<InputField, Selectable>, public SelectHandler, public DeselectHandler {
public:
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void setText(std::string text);  // cut to the limit; calls onValueChanged if it changes
    // Characters (not bytes) allowed; 0 means no limit.
    int characterLimit() const { return limit_; }
    void setCharacterLimit(int limit);

    bool focused() const { return focused_; }
    void activate();    // focus from code
    void deactivate();  // ends the edit if focused

    void awake() override { updateVisuals(); }
    void update() override;
    void onSelect() override { activate(); }
    void onDeselect() override { deactivate(); }

private:
    void updateVisuals();
    std::string text_;
    int limit_ = 0;
    bool focused_ = false;
};

}  // namespace kf::ui
