#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace kf {

// How an overlay box looks: a fill, an optional border, optional text.
struct OverlayStyle {
    glm::vec4 fill{1, 1, 1, 0.25f};
    glm::vec4 border{1, 1, 1, 1};
    float borderWidth = 1.0f;
    std::string texture;  // a named sprite, empty for a plain fill
};

// The immediate-mode overlay: components add boxes while it draws each frame
// (Component::onOverlay); the renderer draws the list, then it is cleared.
// Rectangles are in screen pixels with the origin at the top left, as overlay
// drawing is usually written.
class Overlay {
public:
    struct Box {
        glm::vec2 position;
        glm::vec2 size;
        OverlayStyle style;
        std::string text;
    };
    void box(glm::vec2 position, glm::vec2 size, const OverlayStyle& style, std::string text = {}) {
        boxes_.push_back({position, size, style, std::move(text)});
    }
    const std::vector<Box>& boxes() const { return boxes_; }
    void clear() { boxes_.clear(); }

private:
    std::vector<Box> boxes_;
};

}  // namespace kf
