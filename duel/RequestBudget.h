#pragma once
#include "link/TokenBucket.h"

namespace keepfall::duel {

// How many requests of one kind the master takes from the client: at most
// `perSecond` a second of game time, as many at once; what comes faster is
// more than a person could ask for and is dropped before any other check.
class RequestBudget {
public:
    explicit RequestBudget(double perSecond);
    // One request at `now` (game seconds): within the budget.
    bool take(double now);

private:
    kf::link::TokenBucket bucket_;
};

}  // namespace keepfall::duel
