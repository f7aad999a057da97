/*
 * Places the two duel castles by one rule, duelCastlePlace(), used both to create a castle and to
 * check one. Each player instantiates its own castle over the network at its side's place, and the
 * master then holds its copy of the client's castle to the place worked out from its own template,
 * so the position sent decides nothing there.
 */
#include "duel/DuelCastleSpawn.h"

#include <cmath>

#include "duel/RefusalLog.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "platform/netscene/NetworkSystem.h"

namespace keepfall::duel {

namespace {
// The wire carries a place as floats: an honest castle arrives where it was made,
// give or take the rounding of its turn.
constexpr float kPlaceTolerance = 0.01f;
constexpr float kTurnTolerance = 1e-4f;
}  // namespace

DuelCastlePlace duelCastlePlace(const kf::Prefab& castlePrefab, bool master) {
    glm::vec3 position = castlePrefab.root().transform().localPosition();
    // A template at x = -20 puts the master at -20 and the client at 20.
    if (!master) position.x = -position.x;
    const float turn = master ? 180.0f : 0.0f;
    return {position, kf::eulerToQuat({0.0f, turn, 0.0f})};
}

void createDuelCastle(kf::Engine& engine, const kf::Prefab& castlePrefab, bool master) {
    kf::NetworkSystem* net = kf::NetworkSystem::of(engine);
    if (!net) return;
    const DuelCastlePlace place = duelCastlePlace(castlePrefab, master);
    net->instantiate(castlePrefab.name(), place.position, place.rotation);
}

void keepClientsCastleInPlace(kf::Engine& engine, kf::Object& castle) {
    const kf::Prefab* prefab = engine.templates().find(castle.name());
    if (!prefab) return;
    const DuelCastlePlace place = duelCastlePlace(*prefab, false);
    kf::Transform& at = castle.transform();
    // q and -q are the same turn, hence the absolute value. The dot is the cosine of half the
    // angle between them, so 0.9999 lets about 1.6 degrees pass.
    const bool inPlace = glm::distance(at.position(), place.position) <= kPlaceTolerance &&
                         std::abs(glm::dot(at.rotation(), place.rotation)) >= 1.0f - kTurnTolerance;
    if (!inPlace) {
        const glm::vec3 made = at.position();
        RefusalLog::of(engine).refuse("creation/place",
                                      "the client's castle was made at ({}, {}, {}), not at its side's place: it "
                                      "stands at ({}, {}, {})",
                                      made.x, made.y, made.z, place.position.x, place.position.y, place.position.z);
    }
    at.setPosition(place.position);
    at.setRotation(place.rotation);
}

}  // namespace keepfall::duel
