#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace keepfall {

// A scene object with a place of its own on a screen taller than wide (a
// menu's board and what lies on it, laid out in a column there): every frame
// it takes its tall place or the one the scene built it at, as the screen
// stands, and shows the group made for that shape of two (a frame of tiles).
class TallScreenPlace : public kf::ComponentOf<TallScreenPlace> {
public:
    glm::vec3 tallPosition{0.0f};
    std::optional<glm::vec3> tallScale;  // empty: the scale stays as it is
    kf::ObjectRef wideOnly, tallOnly;    // shown on a wide or a tall screen alone

    void start() override;
    void lateUpdate() override;

private:
    glm::vec3 widePosition_{0.0f}, wideScale_{1.0f};
    std::optional<bool> tallShown_;
};

}  // namespace keepfall
