/*
 * Stores placement relative to the parent and works out world values by walking up the parent
 * chain on each call, so moving a parent needs no update of its children. World setters go the
 * other way: they undo the parent's world placement and store what is left. Links are held on both
 * sides, as a parent pointer and a child list, and must change together.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Object.h"

namespace kf {

namespace {
float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    // fmod keeps the sign of its input, so -90 comes out as -90 and is lifted to 270.
    if (d < 0.0f) d += 360.0f;
    // Values within rounding of a full turn read as 0, as a person expects.
    if (d > 359.9999f) d = 0.0f;
    return d;
}
}  // namespace

glm::quat eulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first: roll about Z, then pitch about X, then yaw about Y.
    // quatToEuler reads its angles from this same product, so the two must change together.
    return qy * qx * qz;
}

glm::vec3 quatToEuler(const glm::quat& qIn) {
    const glm::quat q = glm::normalize(qIn);
    // Rotation matrix of qy*qx*qz; m[col][row].
    const glm::mat3 m = glm::mat3_cast(q);
    // Rounding can push this entry just past 1, where asin would give NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    // Near a pitch of 90 or 270 degrees, yaw and roll turn about the same line and only their
    // combination can be read. Pitch 90, yaw 30, roll 10 comes back as pitch 90, yaw 20, roll 0.
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

glm::mat4 Transform::localToWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->transform().localToWorld() * local : local;
}

// Positions compose as translate * rotate * scale down the parent chain
// (no shear), which avoids a matrix inverse on every move.
glm::vec3 Transform::position() const {
    if (!parent_ || parent_->transform().plainRoot()) return localPosition_;
    const Transform& p = parent_->transform();
    return p.position() + p.rotation() * (p.lossyScale() * localPosition_);
}

void Transform::setPosition(const glm::vec3& world) {
    if (!parent_) {
        localPosition_ = world;
        return;
    }
    const Transform& p = parent_->transform();
    const glm::vec3 s = p.lossyScale();
    // Undoes position() in reverse: offset, rotation, then scale. With an unrotated parent at x 4
    // and scale 2, world x 10 is stored as (10 - 4) / 2 = 3. An axis the parent scales to zero
    // stores 0 instead of dividing by it.
    const glm::vec3 unrotated = glm::inverse(p.rotation()) * (world - p.position());
    localPosition_ = {s.x != 0.0f ? unrotated.x / s.x : 0.0f, s.y != 0.0f ? unrotated.y / s.y : 0.0f,
                      s.z != 0.0f ? unrotated.z / s.z : 0.0f};
}

glm::quat Transform::rotation() const {
    return parent_ && !parent_->transform().plainRoot() ? parent_->transform().rotation() * localRotation_
                                                         : localRotation_;
}

void Transform::setRotation(const glm::quat& world) {
    localRotation_ = parent_ ? glm::inverse(parent_->transform().rotation()) * world : world;
}

glm::vec3 Transform::eulerAngles() const { return quatToEuler(rotation()); }
void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(eulerToQuat(degrees)); }
glm::vec3 Transform::localEulerAngles() const { return quatToEuler(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& degrees) { localRotation_ = eulerToQuat(degrees); }

glm::vec3 Transform::lossyScale() const {
    return parent_ && !parent_->transform().plainRoot() ? parent_->transform().lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::transformDirection(const glm::vec3& local) const { return rotation() * local; }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    const glm::vec3 f = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // Looking straight along worldUp leaves no sideways direction to build from; with the default
    // up, +Z stands in.
    if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    setRotation(glm::quatLookAtLH(f, up));
}

void Transform::rotate(const glm::vec3& degrees) {
    // Multiplying on the right turns about the object's own axes; normalizing stops rounding
    // errors from building up over many calls.
    localRotation_ = glm::normalize(localRotation_ * eulerToQuat(degrees));
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    setPosition(point + q * (position() - point));
    setRotation(glm::normalize(q * rotation()));
}

void Transform::setParent(Object* parent, bool keepWorld) {
    if (parent == parent_ || parent == owner_) return;
    if (parent && parent->transform().isDescendantOf(*owner_)) return;  // would make a cycle
    // World values are read before the links change, since afterwards they would come from the new
    // parent. Without keepWorld the local values stay as they are and the world pose follows the
    // new parent.
    const glm::vec3 pos = position();
    const glm::quat rot = rotation();
    const glm::vec3 scale = lossyScale();
    if (parent_) parent_->transform().detachChild(owner_);
    parent_ = parent;
    if (parent_) parent_->transform().children_.push_back(owner_);
    owner_->refreshActive();
    if (keepWorld) {
        setPosition(pos);
        setRotation(rot);
        const glm::vec3 ps = parent_ ? parent_->transform().lossyScale() : glm::vec3(1.0f);
        localScale_ = scale / ps;
    }
}

void Transform::detachChild(Object* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

Object* Transform::findChild(std::string_view name) const {
    for (Object* c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

bool Transform::isDescendantOf(const Object& ancestor) const {
    for (Object* p = parent_; p; p = p->transform().parent_)
        if (p == &ancestor) return true;
    return false;
}

}  // namespace kf
