#pragma once
#include <functional>
#include <string>

namespace kf {
class Object;
}

namespace keepfall {

class ConfirmPanel;

inline constexpr const char* kSurrenderQuestion = "Surrender this battle?";

// A question over the whole interface with "Yes" and "No", hidden until it is
// asked; the back key answers "No". Built on `canvas` as the object `name`.
ConfirmPanel& buildConfirmPanel(kf::Object& canvas, const std::string& name, const std::string& question,
                                std::function<void()> onYes);

}  // namespace keepfall
