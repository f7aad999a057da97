#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/net/NetTypes.h"
#include "platform/net/RemoteCall.h"

namespace kf::net {

namespace detail {

template <class F> struct OperationSignature : OperationSignature<decltype(&F::operator())> {};
template <class C, class R, class... A> struct OperationSignature<R (C::*)(A...) const> {
    using type = void (*)(A...);
};
template <class C, class R, class... A> struct OperationSignature<R (C::*)(A...)> {
    using type = void (*)(A...);
};
template <class R, class... A> struct OperationSignature<R (*)(A...)> { using type = void (*)(A...); };

}  // namespace detail

// A component's table of operations that remote calls may run, by exact name.
// Each operation takes the call's arguments in order, typed as on the wire
// (float, std::int32_t, bool, std::string, glm::vec3, glm::quat,
// std::vector<std::int32_t>); a call whose arguments differ in number or type
// is refused, not converted.
//
//     ops.add("ClientSpawn", [this](glm::vec3 point, std::int32_t type) { clientSpawn(point, type); });
class RemoteOperations {
public:
    template <class F> void add(std::string name, F operation) {
        addTyped(std::move(name), std::move(operation), typename detail::OperationSignature<F>::type{});
    }

    bool has(std::string_view name) const { return operations_.find(name) != operations_.end(); }
    CallResult invoke(std::string_view name, std::span<const WireValue> args) const;

private:
    using Invoker = std::function<CallResult(std::span<const WireValue>)>;

    template <class F, class... A> void addTyped(std::string name, F operation, void (*)(A...)) {
        static_assert((proto::WireValueType<std::decay_t<A>> && ...), "remote operations take wire types only");
        operations_[std::move(name)] = [operation = std::move(operation)](std::span<const WireValue> args) mutable {
            return apply<A...>(operation, args, std::index_sequence_for<A...>{});
        };
    }

    template <class... A, class F, std::size_t... I>
    static CallResult apply(F& operation, std::span<const WireValue> args, std::index_sequence<I...>) {
        if (args.size() != sizeof...(A)) return CallResult::WrongArguments;
        if (!(std::holds_alternative<std::decay_t<A>>(args[I]) && ...)) return CallResult::WrongArguments;
        operation(std::get<std::decay_t<A>>(args[I])...);
        return CallResult::Delivered;
    }

    std::map<std::string, Invoker, std::less<>> operations_;
};

}  // namespace kf::net
