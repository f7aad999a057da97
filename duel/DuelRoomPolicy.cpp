/*
 * Builds the duel room's creation policy: one castle template, allowed once.
 */
#include "duel/DuelRoomPolicy.h"

namespace keepfall::duel {

kf::proto::CreationPolicy duelRoomPolicy() { return kf::proto::CreationPolicy::only({{kDuelCastleTemplate, 1}}); }

}  // namespace keepfall::duel
