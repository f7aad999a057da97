#include "platform/ui/InputField.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

namespace kf::ui {

namespace {
bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x110000) {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

void popCharacter(std::string& s) {
    while (!s.empty() && continuationByte(s.back())) s.pop_back();
    if (!s.empty()) s.pop_back();
}

int characterCount(const std::string& s) {
    return int(std::count_if(s.begin(), s.end(), [](char c) { return !continuationByte(c); }));
}

// The first `limit` characters (UTF-8 code points) of s.
std::string firstCharacters(std::string s, int limit) {
    int count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (continuationByte(s[i])) continue;
        if (count++ == limit) {
            s.resize(i);
            break;
        }
    }
    return s;
}
}  // namespace

void InputField::setText(std::string text) {
    if (limit_ > 0) text = firstCharacters(std::move(text), limit_);
    if (text == text_) return;
    text_ = std::move(text);
    refused_ = false;
    updateVisuals();
    onValueChanged.invoke(text_);
}

void InputField::setCharacterLimit(int limit) {
    limit_ = std::max(0, limit);
    setText(text_);
    updateVisuals();
}

void InputField::activate() {
    if (focused_ || !isInteractable()) return;
    focused_ = true;
    if (object().inScene())
        if (EventSystem* events = engine().service<EventSystem>()) events->setSelected(&object());
}

void InputField::deactivate() {
    if (!focused_) return;
    focused_ = false;
    if (object().inScene())
        if (EventSystem* events = engine().service<EventSystem>(); events && events->selected() == &object())
            events->setSelected(nullptr);
    onEndEdit.invoke(text_);
}

bool InputField::firstFrameShown() {
    const std::uint64_t frame = clock().frameCount;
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
    for (char32_t c : input.textThisFrame()) {
        if (c < 0x20 || c == 0x7F) continue;
        if (limit_ > 0 && characterCount(edited) >= limit_) {
            refused = true;
            continue;
        }
        appendUtf8(edited, c);
    }
    if (input.getKeyDown(Key::Backspace)) popCharacter(edited);
    return {std::move(edited), refused};
}

void InputField::updateVisuals() {
    if (Object* shown = object().findChild("Text"))
        if (Text* t = shown->get<Text>()) t->text = text_;
    if (Object* placeholder = object().findChild("Placeholder")) placeholder->setActive(text_.empty());
    if (Object* count = object().findChild("Count"))
        if (Text* t = count->get<Text>()) {
            t->text = limit_ > 0 ? std::to_string(characterCount(text_)) + "/" + std::to_string(limit_) : "";
            t->colour = refused_ ? refusedColour : countColour;
        }
}

}  // namespace kf::ui
