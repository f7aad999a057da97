#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace kf {
class Object;
}

namespace keepfall {

// The kinds of country the battles are fought in, each a ground colour and
// texture and an item scattered around the field: the campaign's levels and
// the duel draw from the same five.
using SceneryItem = std::function<void(kf::Object& at, float size, int index)>;

struct SceneryKind {
    std::string name;
    glm::vec4 terrain;
    std::string texture;
    SceneryItem item;
    // The sky over it.
    glm::vec4 zenith, horizon;
    float cloudCover;
};

// Meadow (broadleaf trees), Highlands (boulders), Village (cottages), Desert
// (dunes and palms), Winter (snowy pines).
const std::array<SceneryKind, 5>& sceneryKinds();

// The kind's sky on an object of the kind's own: shown while that object is.
void addSky(kf::Object& at, const SceneryKind& kind);

// A small fixed spread, 0..1 from an index and a salt: no draw from the
// game's random source, which a battle's waves use.
float scenerySpread(int index, int salt);

// The kind's item at each point, jittered, turned and sized by the spread
// (sizes 0.8 to 1.3); salt picks another spread for the same points.
void scatterScenery(kf::Object& parent, const std::vector<glm::vec3>& points, const SceneryItem& item, int salt = 0);

}  // namespace keepfall
