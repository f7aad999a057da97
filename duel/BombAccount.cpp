/*
 * Works out the bomb charge from the time since `emptiedAt_`, so nothing is ticked each frame and
 * a changed `loadingSpeed` rescales the charge already gathered.
 */
#include "duel/BombAccount.h"

#include <algorithm>

namespace keepfall::duel {

void BombAccount::open(double now) {
    open_ = true;
    emptiedAt_ = now;
}

float BombAccount::charge(double now, float loadingSpeed) const {
    if (!open_) return 0.0f;
    return std::clamp(float(now - emptiedAt_) * loadingSpeed, 0.0f, 1.0f);
}

bool BombAccount::full(double now, float loadingSpeed, float graceSeconds) const {
    return open_ && float(now - emptiedAt_ + double(graceSeconds)) * loadingSpeed >= 1.0f;
}

}  // namespace keepfall::duel
