/*
 * Decides whether the local engine makes its copy of an object another player created. The
 * installed rule passes each creation to masterAdmits, which restricts anything only while this
 * engine is master and has its own castle. Then a castle is let through for an owner who has none,
 * and the rest is refused and logged.
 */
#include "duel/MasterOwnership.h"

#include "duel/CastleMultiplayer.h"
#include "duel/DuelShared.h"
#include "duel/RefusalLog.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "platform/netscene/NetworkSystem.h"
#include "platform/netscene/NetworkView.h"

namespace keepfall::duel {

namespace {

bool isCastleTemplate(kf::Engine& engine, const std::string& templateName) {
    // A template is known as a castle by the component on its root, not by its name. An unknown
    // name counts as no castle.
    const kf::Prefab* prefab = engine.templates().find(templateName);
    return prefab && prefab->root().get<CastleMultiplayer>() != nullptr;
}

bool ownsACastle(kf::Engine& engine, kf::net::ActorNumber owner) {
    for (const CastleMultiplayer* castle : engine.scene().findObjectsOfType<CastleMultiplayer>())
        if (const auto* view = castle->object().get<kf::NetworkView>(); view && view->owner() == owner) return true;
    return false;
}

}  // namespace

bool masterAdmits(kf::Engine& engine, const std::string& templateName, const kf::net::NetworkIdentity& identity) {
    // A duel's master: its own duel castle stands (made as its waiting room opens, before anyone joins).
    const kf::NetworkSystem* net = kf::NetworkSystem::of(engine);
    if (!net || !net->client().isMasterClient() || !DuelShared::of(engine).localCastle()) return true;
    // Actor 2's first castle passes; a second is refused while the first stands in the scene.
    if (isCastleTemplate(engine, templateName) && !ownsACastle(engine, identity.owner)) return true;
    RefusalLog::of(engine).refuse("creation",
                                  "a \"{}\" of actor {} (object {}) was not made: the master makes every battle "
                                  "object, and a player owns one duel castle",
                                  templateName, identity.owner, identity.networkId);
    return false;
}

void installMasterOwnership(kf::Engine& engine) {
    kf::NetworkSystem* net = kf::NetworkSystem::of(engine);
    if (!net) return;
    // The rule keeps a reference to the engine, so it must not be called after the engine is gone.
    net->setCreationRule([&engine](const std::string& templateName, const kf::net::NetworkIdentity& identity) {
        return masterAdmits(engine, templateName, identity);
    });
}

}  // namespace keepfall::duel
