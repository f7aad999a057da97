#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace kf::ui {

// A rectangle filled with a colour or a named sprite. A Filled image shows
// only the fillAmount share of its width, from fillOrigin (strength bars,
// the bomb charge).
class Image : public ComponentOf<Image, Graphic> {
public:
    enum class Type { Simple, Filled };
    enum class FillOrigin { Left, Right };

    std::string sprite;  // empty: a plain colour
    Type type = Type::Simple;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a NaN (a share of nothing) reads as empty.
    void setFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace kf::ui
