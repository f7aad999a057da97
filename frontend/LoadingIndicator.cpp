#include "frontend/LoadingIndicator.h"

#include "frontend/nowLoading.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace keepfall {

namespace {
constexpr double kDotSeconds = 0.25;  // a dot more every quarter second, up to three
}

void LoadingIndicator::lateUpdate() {
    kf::Object* shown = label.get();
    if (!shown) return;
    if (shown->activeSelf() != nowLoading::canFade(engine())) shown->setActive(nowLoading::canFade(engine()));
    if (!nowLoading::canFade(engine())) return;
    // The real clock: the indicator moves on even where a wait stands still.
    const int dots = int(engine().clock().unscaledTime() / kDotSeconds) % 4;
    if (auto* text = shown->get<kf::ui::Text>()) text->text = "Loading" + std::string(std::size_t(dots), '.');
}

}  // namespace keepfall
