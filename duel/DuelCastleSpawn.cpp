#include "duel/DuelCastleSpawn.h"

#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "platform/netscene/NetworkSystem.h"

namespace keepfall::duel {

void createDuelCastle(kf::Engine& engine, const kf::Prefab& castlePrefab, bool master) {
    kf::NetworkSystem* net = kf::NetworkSystem::of(engine);
    if (!net) return;
    glm::vec3 position = castlePrefab.root().transform().localPosition();
    if (!master) position.x = -position.x;
    const float turn = master ? 180.0f : 0.0f;
    net->instantiate(castlePrefab.name(), position, kf::eulerToQuat({0.0f, turn, 0.0f}));
}

}  // namespace keepfall::duel
