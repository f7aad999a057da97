#pragma once

namespace kf {
class Object;
}

namespace keepfall {

// The settings panel's "Colours panel" (a SideColourChoice) inside its card
// `content`: the choice of side colours and a preview of both sides as the
// battle shows them, a unit's disc and a castle's strength bar each.
kf::Object& buildColoursPanel(kf::Object& content);

}  // namespace keepfall
