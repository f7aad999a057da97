#pragma once
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace keepfall {

// "Loading" with dots that count up, shown over the loading overlay while a
// scene change is pending (nowLoading::canFade(engine)). Sits on an object that stays
// shown (a screen canvas); `label` is the text it shows and hides.
class LoadingIndicator : public kf::ComponentOf<LoadingIndicator> {
public:
    kf::ObjectRef label;

    void lateUpdate() override;
};

}  // namespace keepfall
