#pragma once
#include <stdexcept>
#include <string>

#include "platform/console/InterfaceProbe.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "tests/support/TwoEngines.h"

namespace keepfall::duel::test {

// A person's hand on one player's interface: a click in the middle of a named
// element and typed text, queued for that player's next frames.
inline void clickElement(keepfall::test::EngineSide& side, const std::string& name) {
    kf::Object* o = side.scene().find(name);
    const auto point = o ? kf::interfacePoint(*o) : std::nullopt;
    if (!point) throw std::runtime_error("nothing to click named " + name);
    const std::uint64_t frame = side.engine->clock().frameCount + 1;
    side.input.at(frame, kf::ScriptedInput::mouseMove(*point));
    side.input.at(frame, kf::ScriptedInput::mouseDown(*point));
    side.input.at(frame + 1, kf::ScriptedInput::mouseUp(*point));
}

inline void typeText(keepfall::test::EngineSide& side, const std::string& ascii) {
    for (const char c : ascii) {
        kf::InputEvent e{kf::InputEvent::Type::Text};
        e.character = char32_t(c);
        side.input.next(e);
    }
}

}  // namespace keepfall::duel::test
