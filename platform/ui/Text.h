#pragma once
#include <string>

#include "platform/ui/Alignment.h"
#include "platform/ui/Graphic.h"

namespace kf::ui {

// A text label. Lines break at '\n' and wrap at the rectangle's width. With
// bestFit the renderer picks the largest size from minFontSize to maxFontSize
// at which the text fits. Labels do not catch the pointer unless raycastTarget
// is set, so a caption never hides the button under it.
class Text : public ComponentOf<Text, Graphic> {
public:
    enum class Style { Normal, Bold, Italic, BoldItalic };

    Text() { raycastTarget = false; }

    std::string text;  // UTF-8
    std::string font;  // empty: the default font
    int fontSize = 14;
    Style style = Style::Normal;
    Alignment alignment = Alignment::UpperLeft;
    float lineSpacing = 1.0f;
    bool bestFit = false;
    int minFontSize = 10;
    int maxFontSize = 40;
};

}  // namespace kf::ui
