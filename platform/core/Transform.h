#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace kf {

class Object;

// Position, rotation and scale of an object relative to its parent.
// Axes: +X right, +Y up, +Z forward (a left-handed frame; yaw turns +Z toward +X).
// Angles given in degrees are applied in the order Z, X, Y.
class Transform {
public:
    explicit Transform(Object& owner) : owner_(&owner) {}

    // World-space values, derived from the parent chain on every call.
    glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;  // degrees, each in [0, 360)
    void setEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;
    glm::mat4 localToWorld() const;
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const;

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    // Local values, relative to the parent.
    const glm::vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& p) { localPosition_ = p; }
    const glm::quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& q) { localRotation_ = q; }
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s) { localScale_ = s; }

    // Turns so that forward points at target, keeping worldUp as near up as it can.
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
    // Rotates about the object's own axes by Euler degrees.
    void rotate(const glm::vec3& degrees);
    // Rotates about a world axis through the object's position.
    void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void translate(const glm::vec3& delta) { setPosition(position() + delta); }

    // Hierarchy. setParent keeps the world pose when keepWorld is true.
    Object* parent() const { return parent_; }
    void setParent(Object* parent, bool keepWorld = true);
    const std::vector<Object*>& children() const { return children_; }
    Object* findChild(std::string_view name) const;  // direct children only
    bool isDescendantOf(const Object& ancestor) const;

private:
    // An untransformed root, such as a folder holding a battle's units: under
    // it, world and local placement are one (and come out the same bit for bit).
    bool plainRoot() const {
        return !parent_ && localPosition_ == glm::vec3(0.0f) && localRotation_ == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) &&
               localScale_ == glm::vec3(1.0f);
    }
    friend class Object;
    friend class Scene;
    void detachChild(Object* child);

    Object* owner_;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

// Euler degrees (applied Z, X, Y) to a quaternion and back.
glm::quat eulerToQuat(const glm::vec3& degrees);
glm::vec3 quatToEuler(const glm::quat& q);

}  // namespace kf
