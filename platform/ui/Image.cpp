/*
 * Limits the fill share; NaN is tested first because std::clamp would pass it through.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace kf::ui {

void Image::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

}  // namespace kf::ui
