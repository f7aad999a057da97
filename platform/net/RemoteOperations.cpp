/*
 * Finds the operation by exact name and runs its stored invoker, which checks the arguments first.
 */
#include "platform/net/RemoteOperations.h"

namespace kf::net {

CallResult RemoteOperations::invoke(std::string_view name, std::span<const WireValue> args) const {
    const auto it = operations_.find(name);
    if (it == operations_.end()) return CallResult::UnknownOperation;
    return it->second(args);
}

}  // namespace kf::net
