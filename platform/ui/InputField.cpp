/*
 * Keeps a text of whole UTF-8 characters within an optional limit and mirrors it into optional
 * child objects. While focused, each update builds an edited copy from the frame's input and
 * passes it to setText, which stores it, redraws and notifies only on a real change. Focus is
 * shared with the EventSystem, so activate and deactivate can be entered from either side.
 */
#include "platform/ui/InputField.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "protocol/Utf8.h"

namespace kf::ui {

void InputField::setText(std::string text) {
    // Text from elsewhere (a stored name) shows its broken bytes as U+FFFD.
    text = proto::replaceInvalidUtf8(text);
    // The cut counts characters, not bytes, so a multi-byte character is never split.
    if (limit_ > 0) text.resize(proto::firstCharacters(text, std::size_t(limit_)).size());
    if (text == text_) return;
    text_ = std::move(text);
    refused_ = false;
    updateVisuals();
    onValueChanged.invoke(text_);
}

void InputField::setCharacterLimit(int limit) {
    limit_ = std::max(0, limit);
    setText(text_);
    // setText returns early when the text already fits, yet the count still has to show the new
    // limit.
    updateVisuals();
}

void InputField::activate() {
    if (focused_ || !isInteractable()) return;
    // Set before setSelected, whose select event calls activate again; that nested call then
    // returns at once.
    focused_ = true;
    if (object().inScene())
        if (EventSystem* events = engine().service<EventSystem>()) events->setSelected(&object());
}

void InputField::deactivate() {
    if (!focused_) return;
    focused_ = false;
    // If focus has already moved to another element, that selection must stay.
    if (object().inScene())
        if (EventSystem* events = engine().service<EventSystem>(); events && events->selected() == &object())
            events->setSelected(nullptr);
    onEndEdit.invoke(text_);
}

bool InputField::firstFrameShown() {
    const std::uint64_t frame = clock().frameCount;
    // Last shown in frame 10, frame 11 continues the run, while frame 15 starts a new one.
    const bool first = !lastFrameShown_ || *lastFrameShown_ + 1 != frame;
    lastFrameShown_ = frame;
    return first;
}

void InputField::update() {
    if (firstFrameShown() && selectOnShow) activate();
    if (!focused_) return;
    const Input& input = engine().input();
    auto [edited, refused] = typedThisFrame();
    setText(std::move(edited));
    // Runs after setText, which clears refused_ whenever the text changes.
    if (refused && !refused_) {
        refused_ = true;
        updateVisuals();
    }
    if (!input.getKeyDown(Key::Return)) return;
    deactivate();
    onSubmit.invoke(text_);
}

std::pair<std::string, bool> InputField::typedThisFrame() const {
    const Input& input = engine().input();
    std::string edited = text_;
    bool refused = false;
    for (char32_t typed : input.textThisFrame()) {
        if (typed < 0x20 || typed == 0x7F) continue;
        const std::optional<char32_t> kept = characterFilter ? characterFilter(typed) : typed;
        if (!kept) continue;
        const char32_t c = *kept;
        // Counts what this frame has already added: at 15 of 16, typing "ab" keeps a and refuses
        // b.
        if (limit_ > 0 && proto::characterCount(edited) >= std::size_t(limit_)) {
            refused = true;
            continue;
        }
        // A code point no text can hold (a surrogate, past U+10FFFF) shows as U+FFFD.
        if (!proto::appendUtf8(edited, c)) proto::appendUtf8(edited, proto::kReplacementCharacter);
    }
    if (input.getKeyDown(Key::Backspace)) edited.resize(proto::withoutLastCharacter(edited).size());
    return {std::move(edited), refused};
}

void InputField::updateVisuals() {
    if (Object* shown = object().findChild("Text"))
        if (Text* t = shown->get<Text>()) t->text = text_;
    if (Object* placeholder = object().findChild("Placeholder")) placeholder->setActive(text_.empty());
    if (Object* count = object().findChild("Count"))
        if (Text* t = count->get<Text>()) {
            t->text = limit_ > 0 ? std::to_string(proto::characterCount(text_)) + "/" + std::to_string(limit_) : "";
            t->colour = refused_ ? refusedColour : countColour;
        }
}

}  // namespace kf::ui
