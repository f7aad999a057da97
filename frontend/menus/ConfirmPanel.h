#pragma once
#include <functional>

#include "platform/core/Component.h"

namespace keepfall {

// A yes-or-no question asked before an act that cannot be undone (giving up a
// battle), so that one stray press is not a defeat. It is the panel object
// itself: shown while the question is open. "Yes" closes it and acts, "No"
// closes it and nothing happens.
class ConfirmPanel : public kf::ComponentOf<ConfirmPanel> {
public:
    std::function<void()> onYes;

    void open();
    void yes();
    void no();
    bool isOpen() const;
};

}  // namespace keepfall
