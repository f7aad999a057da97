#pragma once
#include <string>

namespace kf {
class Engine;
namespace net {
struct NetworkIdentity;
}
}  // namespace kf

namespace keepfall::duel {

// Only the master makes the duel's battle objects (units, skeletons, effects,
// bombs); the other player owns one duel castle, made in the waiting room.
// Installed on an engine, its room service makes no copy of anything else the
// other player creates while this engine is a duel's master (its own duel
// castle stands): refused, counted and logged once (RefusalLog kind
// "creation"). Outside a duel every copy is made. The room server may enforce the
// same, but the master does not rely on it.
void installMasterOwnership(kf::Engine& engine);

// The rule itself: whether this engine makes its copy of another player's object.
bool masterAdmits(kf::Engine& engine, const std::string& templateName, const kf::net::NetworkIdentity& identity);

}  // namespace keepfall::duel
