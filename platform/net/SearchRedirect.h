#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "protocol/ServerMessages.h"
#include "protocol/WireWriter.h"

namespace kf::net {

// A search (random join, create-or-join, private code) that a server of a fleet
// answered with "ask there": the request, kept to be asked again, and how far the
// client is on its way. A target that does not answer sends the client back to
// the server it came from, to search there again.
class SearchRedirect {
public:
    enum class Step {
        Leaving,    // saying goodbye to the server that sent it on
        Arriving,   // connecting to and greeting the server it was sent to
        Returning,  // that one did not answer: back to the first to search again
    };
    // A search is sent on once: the room it was sent to may have filled meanwhile,
    // and a second hop would chase rooms that fill faster than the directory tells.
    static constexpr int kMaxHops = 1;

    // A new search from the game: earlier hops are forgotten.
    void searched(proto::Bytes request) {
        request_ = std::move(request);
        hops_ = 0;
        step_.reset();
    }
    // Takes the redirect; false when the search was sent on too often already.
    bool follow(const proto::Redirect& to) {
        if (request_.empty() || ++hops_ > kMaxHops) return false;
        target_ = to;
        step_ = Step::Leaving;
        return true;
    }
    std::optional<Step> step() const { return step_; }
    void advance(Step step) { step_ = step; }
    // Greeted where it went: the search is asked again there.
    void arrived() { step_.reset(); }
    const proto::Redirect& target() const { return target_; }
    // What to ask instead where the search may go no further: a create-or-join
    // makes its room here; a random join or a code has nothing to fall back on.
    std::optional<proto::Bytes> askedHere() const;
    const proto::Bytes& request() const { return request_; }

private:
    proto::Bytes request_;
    proto::Redirect target_;
    int hops_ = 0;
    std::optional<Step> step_;
};

}  // namespace kf::net
