/*
 * Spends one token per request from a bucket whose rate and capacity are both perSecond.
 */
#include "duel/RequestBudget.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace keepfall::duel {

namespace {
// Negative times become 0; 1.5 s gives 1500.
std::uint64_t millis(double seconds) { return std::uint64_t(std::llround(std::max(seconds, 0.0) * 1000.0)); }
}  // namespace

RequestBudget::RequestBudget(double perSecond) : bucket_(perSecond, perSecond, 0) {}

bool RequestBudget::take(double now) { return bucket_.take(1.0, millis(now)); }

}  // namespace keepfall::duel
