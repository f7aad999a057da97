/*
 * Answers ray casts and trigger overlaps over two stores: the library's collision world and the
 * separate tree of kinematic solids, which the world's own queries do not reach. castRay asks the
 * world first, then lets the tree improve on the same hit record, so one nearest fraction decides
 * between both. The touching functions each search one store for a trigger's distinct contacts.
 * Library objects lead back to their PhysicsEntry through the user pointer, tree leaves through
 * their data. Poses are taken as the last sync or step left them.
 */
#include "platform/physics/PhysicsQueries.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/physics/BulletShapes.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RayCapsule.h"

namespace kf {

namespace {

// Beyond this a ray with no limit hits nothing: far past any battlefield,
// near enough for the library's hit fractions to stay precise.
constexpr float kRayReach = 10000.0f;

const PhysicsEntry* entryOf(const btCollisionObject* o) { return static_cast<const PhysicsEntry*>(o->getUserPointer()); }

bool hittable(const btCollisionObject* o) {
    const PhysicsEntry* e = entryOf(o);
    // An object hidden during this frame drops out at once, before the next sync.
    return e && e->collider->activeAndEnabled();
}

struct ClosestActiveHit : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    // Replaces the library's group and mask filter, so a trigger, which sits in the world with
    // mask 0, still stops rays.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return hittable(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
};

// Kinematic solids along a ray: capsules and spheres (units) exactly and
// cheaply, other shapes by the library's convex cast.
struct MoverRay : btDbvt::ICollide {
    MoverRay(const btVector3& from, const btVector3& to, ClosestActiveHit& hit)
        : from(from), to(to), length((to - from).length()), hit(hit) {}
    // Fractions are of the whole ray from `from` to `to`.
    void Process(const btDbvtNode* leaf) override {
        const auto* e = static_cast<const PhysicsEntry*>(leaf->data);
        // The tree calls no needsCollision, so the activity check is repeated here.
        if (!hittable(e->object.get())) return;
        const btCollisionShape* shape = e->shape.get();
        const btTransform& pose = e->object->getWorldTransform();
        float radius = 0.0f, halfHeight = 0.0f;
        if (const auto* capsule = dynamic_cast<const btCapsuleShape*>(shape)) {
            radius = capsule->getRadius();
            halfHeight = capsule->getHalfHeight();
        } else if (const auto* sphere = dynamic_cast<const btSphereShape*>(shape)) {
            radius = sphere->getRadius();
        } else {
            // Reports into the same hit record, with fractions of the same full ray.
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to), e->object.get(), shape, pose, hit);
            return;
        }
        const btVector3 localFrom = pose.invXform(from);
        // The pose holds no scale (that is built into the shape), so the transposed basis is its
        // inverse and the direction keeps unit length. A sphere goes on as a capsule with
        // halfHeight 0.
        const btVector3 localDir = pose.getBasis().transpose() * ((to - from) / length);
        const auto found = rayCapsule(toGlm(localFrom), toGlm(localDir), length, radius, halfHeight);
        if (!found) return;
        const btScalar fraction = found->distance / length;
        // The callback stores whatever it is given, so a farther hit must be dropped here or it
        // would replace a nearer one.
        if (fraction >= hit.m_closestHitFraction) return;
        btVector3 normal = pose.getBasis() * toBt(found->normal);
        btCollisionWorld::LocalRayResult result(e->object.get(), nullptr, normal, fraction);
        hit.addSingleResult(result, true);
    }
    btVector3 from, to;
    btScalar length;
    ClosestActiveHit& hit;
};

// Collects what a trigger touches: points at zero distance or deeper.
struct Touching : btCollisionWorld::ContactResultCallback {
    explicit Touching(const btCollisionObject* self) : self(self) {}
    // Also replaces the mask filter, which would hide other triggers. Activity is left to
    // dispatchContacts, which checks each pair before its calls.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self && entryOf(o);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // A positive distance is a gap: 0.01 is dropped, while 0 and -0.02 count as touching.
        if (point.getDistance() > 0.0f) return 0;
        // The library may pass the trigger as either a or b.
        const btCollisionObject* other = a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
        // One pair can yield several contact points, but its entry is listed once.
        if (const PhysicsEntry* e = entryOf(other); e && std::find(found.begin(), found.end(), e) == found.end())
            found.push_back(e);
        return 0;
    }
    const btCollisionObject* self;
    std::vector<const PhysicsEntry*> found;
};

// Tests a trigger against tree leaves. Leaf boxes can be larger than their shapes, so a box
// overlap only nominates a candidate and the pair test decides.
struct MoverOverlap : btDbvt::ICollide {
    MoverOverlap(btCollisionWorld& world, const PhysicsEntry& trigger)
        : world(world), trigger(trigger.object.get()), touching(trigger.object.get()) {}
    void Process(const btDbvtNode* leaf) override {
        const auto* e = static_cast<const PhysicsEntry*>(leaf->data);
        world.contactPairTest(trigger, e->object.get(), touching);
    }
    btCollisionWorld& world;
    btCollisionObject* trigger;
    Touching touching;
};

}  // namespace

std::optional<RaycastHit> castRay(btCollisionWorld& world, const btDbvt& movers, const glm::vec3& origin,
                                  const glm::vec3& direction, float maxDistance) {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused along with zero and negative values;
    // both lengths are divided by or scaled with below.
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
    const float reach = std::min(maxDistance, kRayReach);
    const btVector3 from = toBt(origin);
    // The direction need not be unit length: (0, 0, 2) with a limit of 50 ends 50 units along z.
    const btVector3 to = toBt(origin + direction / length * reach);
    ClosestActiveHit hit(from, to);
    world.rayTest(from, to, hit);
    // Units beyond what the world's colliders stopped the ray at need no look.
    const btVector3 end = hit.hasHit() ? from.lerp(to, std::min(hit.m_closestHitFraction * 1.001f, 1.0f)) : to;
    // Gets the full ray although the tree walk stops at `end`, because its fractions must compare
    // with the world's. With reach 100 and a world hit at 0.4, the walk ends at 40.04 but
    // fractions still refer to 100.
    MoverRay moverRay(from, to, hit);
    btDbvt::rayTest(movers.m_root, from, end, moverRay);
    if (!hit.hasHit()) return std::nullopt;
    RaycastHit out;
    out.object = ObjectRef(&entryOf(hit.m_collisionObject)->collider->object());
    out.point = toGlm(hit.m_hitPointWorld);
    out.normal = glm::normalize(toGlm(hit.m_hitNormalWorld));
    // A fraction of 0.3 on a reach of 50 gives a distance of 15.
    out.distance = hit.m_closestHitFraction * reach;
    return out;
}

std::vector<const PhysicsEntry*> touchingInWorld(btCollisionWorld& world, const PhysicsEntry& trigger) {
    Touching touching(trigger.object.get());
    world.contactTest(trigger.object.get(), touching);
    // `found` is a member, so a plain return would copy the vector.
    return std::move(touching.found);
}

std::vector<const PhysicsEntry*> touchingMovers(btCollisionWorld& world, const btDbvt& movers,
                                                const PhysicsEntry& trigger, const btDbvtVolume& bounds) {
    MoverOverlap overlap(world, trigger);
    // Visits only leaves whose boxes overlap `bounds`.
    movers.collideTV(movers.m_root, bounds, overlap);
    return std::move(overlap.touching.found);
}

}  // namespace kf
