#pragma once
#include <string>
#include <unordered_map>

#include "platform/desktop/UiAtlas.h"

namespace kf {

// A sprite in the atlas. Sprites with a border stretch as nine slices: the
// corners keep their size and only the edges and middle stretch.
struct Sprite {
    AtlasRegion region;
    float border = 0.0f;  // texels kept unstretched at each edge
    bool found = false;   // false: no painter knows the name (drawn as a plain colour)
};

// The interface sprites by name, painted into the atlas on first use.
class SpriteSheet {
public:
    explicit SpriteSheet(UiAtlas& atlas) : atlas_(atlas) {}
    const Sprite& get(const std::string& name);

private:
    UiAtlas& atlas_;
    int generation_ = -1;
    std::unordered_map<std::string, Sprite> sprites_;
};

}  // namespace kf
