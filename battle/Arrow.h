#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace kf {
class Rigidbody;
}

namespace keepfall {

// An arrow in flight: points along its path, sticks in the first unit of the
// other side it touches, vanishes on the ground, and is gone 5 s after it
// started in any case. It changes no hit points.
class Arrow : public kf::ComponentOf<Arrow> {
public:
    static constexpr float kLifetime = 5.0f;

    kf::ObjectRef arrowOwner;  // the shooter
    std::string archerTag;     // the shooter's side
    kf::Rigidbody* rb = nullptr;

    void start() override;
    void update() override;
    void onTriggerEnter(kf::Object& other) override;

    bool stuck() const;

private:
    void takeOwner();
};

}  // namespace keepfall
