/*
 * Looks sprites up by name, painting each into the shared atlas when it is first asked for and
 * remembering the outcome, failures included. A change of the atlas's generation voids the whole
 * table.
 */
#include "platform/desktop/SpriteSheet.h"

#include <spdlog/spdlog.h>

#include "platform/desktop/ProceduralArt.h"

namespace kf {

namespace {
float borderOf(const std::string& name) {
    if (name == "rounded" || name == "button") return 14.0f;
    if (name == "panel") return 22.0f;
    if (name == "bar") return 31.0f;
    if (name == "minimap-frame") return 12.0f;
    return 0.0f;
}
}  // namespace

const Sprite& SpriteSheet::get(const std::string& name) {
    if (generation_ != atlas_.generation()) {  // the atlas was emptied: paint again as needed
        sprites_.clear();
        generation_ = atlas_.generation();
    }
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    Sprite s;
    if (auto image = paintSprite(name)) {
        // A full atlas leaves found false without a warning, and the name falls back to white
        // below.
        if (auto region = atlas_.add(image->size, image->rgba.data())) {
            s = {*region, borderOf(name), true};
        }
    } else {
        spdlog::warn("no sprite is painted under the name \"{}\"; drawn as a plain colour", name);
    }
    if (!s.found) s.region = atlas_.white();
    // Caching failures as well keeps the warning to once per name and generation. The reference
    // outlives later insertions, but not the clearing above.
    return sprites_.emplace(name, s).first->second;
}

}  // namespace kf
