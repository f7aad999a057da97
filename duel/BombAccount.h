#pragma once

namespace keepfall::duel {

// The master's count of the client's bomb charge, kept as the client keeps
// its own: it fills at the castle's `bombLoadingSpeed` from the moment the
// account opens, and a bomb the master accepts empties it. Times are the
// master's game clock.
class BombAccount {
public:
    void open(double now);
    bool isOpen() const { return open_; }
    // The charge at `now`, 0 to 1.
    float charge(double now, float loadingSpeed) const;
    // Full at `now`, allowing the client to be `graceSeconds` of charging ahead.
    bool full(double now, float loadingSpeed, float graceSeconds) const;
    void spend(double now) { emptiedAt_ = now; }

private:
    double emptiedAt_ = 0.0;
    bool open_ = false;
};

}  // namespace keepfall::duel
