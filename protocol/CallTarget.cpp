/*
 * Gives each call target a readable name, with a fallback for values outside the enum.
 */
#include "protocol/CallTarget.h"

namespace kf::proto {

const char* callTargetName(CallTarget target) {
    switch (target) {
    case CallTarget::All: return "all";
    case CallTarget::Others: return "others";
    case CallTarget::MasterClient: return "master client";
    }
    return "unknown target";
}

}  // namespace kf::proto
