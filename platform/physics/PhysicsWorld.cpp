#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/core/SwapRemove.h"
#include "platform/core/WorkerPool.h"
#include "platform/physics/BulletShapes.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsEntry.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerContacts.h"

namespace kf {

namespace {

// Collision groups of the library's own pair search: dynamic solids meet
// dynamic and static solids; triggers meet nothing there (their contacts are
// found by queries after each step).
constexpr int kGroupDynamic = 1;
constexpr int kGroupStatic = 2;
constexpr int kGroupTrigger = 4;

// Kinematic tree leaves are this much larger than their shape, so that a
// walking unit is re-inserted every few steps rather than every step.
constexpr float kMoverMargin = 0.25f;
constexpr float kMinMass = 1e-6f;

Pose readPose(const Collider& c) {
    const Transform& t = c.transform();
    return {t.position(), t.rotation(), t.lossyScale()};
}

btTransform shapeTransform(const Pose& pose, const glm::vec3& center) {
    const glm::vec3 offset = pose.rotation * (center * pose.scale);
    return btTransform(toBt(pose.rotation), toBt(pose.position + offset));
}

// What a collider's sync has to do to the shared structures, found from its
// component and transform alone.
enum class Change : std::uint8_t { None, Unplace, Rebuild, Move };
struct SyncPlan {
    Change change = Change::None;
    Motion motion = Motion::Static;
    Place where = Place::None;
    Pose pose;
    btDbvtVolume volume;  // a mover's new box
};

}  // namespace

struct PhysicsWorld::Impl {
    explicit Impl(const PhysicsSettings& settings) : settings(settings) {
        world.setGravity(toBt(settings.gravity));
        // Static colliders that move are updated one by one as they move.
        world.setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        // Components may be gone already: only library objects are touched here.
        for (auto& e : entries) unplace(*e);
    }

    const PhysicsSettings& settings;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btDbvt movers;

    std::vector<std::unique_ptr<PhysicsEntry>> entries;
    std::vector<SyncPlan> plans;  // by entry, during syncAll
    TriggerContacts contacts;
    std::uint64_t nextSerial = 1;
    std::uint64_t steps = 0;
    std::int64_t accumulatedTicks = 0;

    PhysicsEntry* find(const Collider& c) const {
        const std::size_t at = c.physicsPlace_;
        return at < entries.size() && entries[at]->collider == &c ? entries[at].get() : nullptr;
    }

    static Motion motionOf(const PhysicsEntry& e) {
        if (!e.body) return Motion::Static;
        return e.body->isKinematic || !e.bodyCollider ? Motion::Kinematic : Motion::Dynamic;
    }

    static Place placeOf(const PhysicsEntry& e, Motion motion) {
        if (!e.collider->activeAndEnabled()) return Place::None;
        return motion == Motion::Kinematic && !e.collider->isTrigger ? Place::Movers : Place::World;
    }

    btDbvtVolume volumeOf(const PhysicsEntry& e) const {
        btVector3 lo, hi;
        e.shape->getAabb(e.object->getWorldTransform(), lo, hi);
        return btDbvtVolume::FromMM(lo, hi);
    }

    void build(PhysicsEntry& e, Motion motion, const Pose& pose, const ColliderShape& shape) {
        e.shape = makeBulletShape(shape, pose.scale);
        const float mass = motion == Motion::Dynamic ? std::max(e.body->mass, kMinMass) : 0.0f;
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) e.shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e.shape.get(), inertia);
        info.m_startWorldTransform = shapeTransform(pose, e.collider->center);
        e.object = std::make_unique<btRigidBody>(info);
        e.object->setUserPointer(&e);
        int flags = e.object->getCollisionFlags();
        if (motion == Motion::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (e.collider->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        e.object->setCollisionFlags(flags);
        if (motion == Motion::Kinematic) e.object->setActivationState(DISABLE_DEACTIVATION);
        if (motion == Motion::Dynamic) {
            e.object->setFlags(e.object->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            e.object->setLinearVelocity(toBt(e.body->velocity));
            e.velocityWritten = e.body->velocity;
        }
        e.motion = motion;
        e.trigger = e.collider->isTrigger;
        e.shapeBuilt = shape;
        e.pose = pose;
        e.massBuilt = motion == Motion::Dynamic ? e.body->mass : 0.0f;
    }

    void place(PhysicsEntry& e, Place where) {
        if (where == Place::Movers) {
            e.leaf = movers.insert(volumeOf(e), &e);
        } else if (where == Place::World) {
            const bool dynamic = e.motion == Motion::Dynamic;
            const int group = e.trigger ? kGroupTrigger : dynamic ? kGroupDynamic : kGroupStatic;
            const int mask = e.trigger ? 0 : dynamic ? kGroupDynamic | kGroupStatic : kGroupDynamic;
            world.addRigidBody(e.object.get(), group, mask);
            if (dynamic) applyGravity(e);
        }
        e.place = where;
    }

    void unplace(PhysicsEntry& e) {
        if (e.place == Place::World) world.removeRigidBody(e.object.get());
        if (e.place == Place::Movers) movers.remove(e.leaf);
        e.leaf = nullptr;
        e.place = Place::None;
    }

    void applyGravity(PhysicsEntry& e) {
        const btVector3 g = e.body->useGravity ? toBt(settings.gravity) : btVector3(0, 0, 0);
        if (e.object->getGravity() == g) return;
        e.object->setGravity(g);
        e.object->activate();
    }

    // The part of a move that touches the entry alone (any thread).
    void poseTo(PhysicsEntry& e, SyncPlan& plan) {
        e.pose = plan.pose;
        const btTransform t = shapeTransform(plan.pose, e.collider->center);
        e.object->setWorldTransform(t);
        // Outside the library's world nothing interpolates a mover: its world transform is all queries read.
        if (e.place == Place::Movers) plan.volume = volumeOf(e);
        else e.object->setInterpolationWorldTransform(t);
    }

    // The part of a move that touches what all entries share.
    void settleMove(PhysicsEntry& e, SyncPlan& plan) {
        if (e.place == Place::Movers) {
            movers.update(e.leaf, plan.volume, kMoverMargin);  // grows the box by the margin
        } else if (e.motion == Motion::Dynamic) {
            e.object->activate();
        } else {
            world.updateSingleAabb(e.object.get());
        }
    }

    // What the collider's component and transform ask of the library objects;
    // a move is already made on the entry itself. Touches nothing shared.
    SyncPlan plan(PhysicsEntry& e) {
        SyncPlan p;
        p.motion = motionOf(e);
        p.where = placeOf(e, p.motion);
        if (p.where == Place::None) {
            p.change = e.place == Place::None ? Change::None : Change::Unplace;
            return p;
        }
        p.pose = readPose(*e.collider);
        const bool rebuild = p.where != e.place || p.motion != e.motion || e.trigger != e.collider->isTrigger ||
                             p.pose.scale != e.pose.scale || !(e.collider->shape() == e.shapeBuilt);
        if (rebuild) {
            p.change = Change::Rebuild;
        } else if (p.pose.position != e.pose.position || p.pose.rotation != e.pose.rotation) {
            p.change = Change::Move;
            poseTo(e, p);
        }
        return p;
    }

    void apply(PhysicsEntry& e, SyncPlan& p) {
        switch (p.change) {
            case Change::None: return;
            case Change::Unplace: unplace(e); return;
            case Change::Move: settleMove(e, p); return;
            case Change::Rebuild:
                unplace(e);
                build(e, p.motion, p.pose, e.collider->shape());
                place(e, p.where);
                return;
        }
    }

    // Transform and component to library objects, before a step or a query.
    void sync(PhysicsEntry& e) {
        SyncPlan p = plan(e);
        apply(e, p);
    }

    // Every collider at once: the reading of components and transforms (most
    // of the cost, their memory far apart) shared by the workers, the shared
    // structures then changed in registration order as one by one.
    void syncAll(WorkerPool& workers) {
        plans.resize(entries.size());
        workers.run(entries.size(), [this](std::size_t begin, std::size_t end, int) {
            for (std::size_t i = begin; i < end; ++i) plans[i] = plan(*entries[i]);
        });
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (plans[i].change != Change::None) apply(*entries[i], plans[i]);
    }

    // Rigidbody fields to a dynamic body, just before a step.
    void applyBodyFields(PhysicsEntry& e, float dt) {
        btRigidBody& b = *e.object;
        if (e.body->mass != e.massBuilt) {
            const float mass = std::max(e.body->mass, kMinMass);
            btVector3 inertia;
            e.shape->calculateLocalInertia(mass, inertia);
            b.setMassProps(mass, inertia);
            b.updateInertiaTensor();
            e.massBuilt = e.body->mass;
        }
        applyGravity(e);
        if (e.body->velocity != e.velocityWritten) {
            b.setLinearVelocity(toBt(e.body->velocity));
            b.activate();
        }
        if (e.body->drag > 0.0f) b.setLinearVelocity(b.getLinearVelocity() / (1.0f + e.body->drag * dt));
        if (e.body->pendingForce() != glm::vec3(0.0f)) {
            b.applyCentralForce(toBt(e.body->pendingForce()));
            b.activate();
        }
        e.body->clearPendingForce();
    }

    // A dynamic body's pose and velocity back to its object, after a step.
    void writeBack(PhysicsEntry& e) {
        const btTransform& t = e.object->getWorldTransform();
        const glm::quat rotation = toGlm(t.getRotation());
        const glm::vec3 offset = rotation * (e.collider->center * e.pose.scale);
        Transform& transform = e.collider->transform();
        transform.setPosition(toGlm(t.getOrigin()) - offset);
        transform.setRotation(rotation);
        e.pose = readPose(*e.collider);
        e.body->velocity = toGlm(e.object->getLinearVelocity());
        e.velocityWritten = e.body->velocity;
    }

    void step(float dt) {
        for (auto& e : entries) {
            if (!e->body) continue;
            if (e->place == Place::World && e->motion == Motion::Dynamic)
                applyBodyFields(*e, dt);
            else
                e->body->clearPendingForce();  // only dynamic bodies take forces
        }
        world.stepSimulation(dt, 0);
        ++steps;
        for (auto& e : entries)
            if (e->place == Place::World && e->motion == Motion::Dynamic) writeBack(*e);
        dispatchContacts();
    }

    // The trigger pairs touching now; `involved` learns their colliders by serial.
    std::set<TriggerContacts::Pair> touchingPairs(std::unordered_map<std::uint64_t, Collider*>& involved) {
        std::set<TriggerContacts::Pair> touching;
        auto consider = [&](const PhysicsEntry& a, const PhysicsEntry& b) {
            if (!a.body && !b.body) return;
            touching.insert(TriggerContacts::pairOf(a.serial, b.serial));
            involved[a.serial] = a.collider;
            involved[b.serial] = b.collider;
        };
        for (auto& e : entries) {
            if (e->place != Place::World || !e->trigger) continue;
            for (const PhysicsEntry* other : touchingInWorld(world, *e)) consider(*e, *other);
            for (const PhysicsEntry* other : touchingMovers(world, movers, *e, volumeOf(*e))) consider(*e, *other);
        }
        return touching;
    }

    void dispatchContacts() {
        std::unordered_map<std::uint64_t, Collider*> involved;
        const std::vector<TriggerContacts::Pair> began = contacts.update(touchingPairs(involved));
        // Callbacks may create or hide objects: colliders stay valid (destruction
        // waits for the frame's end), and each pair is checked again before its call.
        for (const auto& [a, b] : began) {
            Collider* first = involved[a];
            Collider* second = involved[b];
            if (!first->activeAndEnabled() || !second->activeAndEnabled()) continue;
            tell(first->object(), second->object());
            if (first->activeAndEnabled() && second->activeAndEnabled()) tell(second->object(), first->object());
        }
    }

    static void tell(Object& self, Object& other) {
        for (std::size_t i = 0; i < self.components().size(); ++i) {
            Component& c = *self.components()[i];
            if (c.enabled() && self.activeInHierarchy()) c.onTriggerEnter(other);
        }
    }
};

PhysicsWorld::PhysicsWorld(PhysicsSettings settings)
    : settings_(settings), impl_(std::make_unique<Impl>(settings_)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::add(Collider& collider) {
    if (impl_->find(collider)) return;
    auto entry = std::make_unique<PhysicsEntry>();
    PhysicsEntry& e = *entry;
    e.collider = &collider;
    e.serial = impl_->nextSerial++;
    collider.physicsPlace_ = impl_->entries.size();
    e.body = collider.attachedRigidbody();
    e.bodyCollider = collider.object().get<Collider>() == &collider;
    impl_->entries.push_back(std::move(entry));
    impl_->sync(e);  // ray casts see it at once
}

void PhysicsWorld::remove(Collider& collider) {
    PhysicsEntry* e = impl_->find(collider);
    if (!e) return;
    impl_->unplace(*e);
    swapRemove(impl_->entries, collider.physicsPlace_,
               [](const std::unique_ptr<PhysicsEntry>& moved, std::size_t at) { moved->collider->physicsPlace_ = at; });
    collider.physicsPlace_ = std::size_t(-1);
}

void PhysicsWorld::attach(Rigidbody& body) {
    for (Collider* c : body.object().getAll<Collider>())
        if (PhysicsEntry* e = impl_->find(*c)) {
            e->body = &body;
            impl_->sync(*e);
        }
}

std::size_t PhysicsWorld::colliderCount() const { return impl_->entries.size(); }
std::uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance) const {
    return raycast(ray.origin, ray.direction, maxDistance);
}

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance) const {
    return castRay(impl_->world, impl_->movers, origin, direction, maxDistance);
}

void PhysicsWorld::beforeUpdate(Engine& engine) {
    const std::int64_t stepTicks = Clock::toTicks(settings_.fixedStep);
    impl_->accumulatedTicks += engine.clock().deltaTicks;
    std::int64_t due = impl_->accumulatedTicks / stepTicks;
    impl_->accumulatedTicks -= due * stepTicks;
    due = std::min<std::int64_t>(due, settings_.maxStepsPerFrame);
    impl_->syncAll(engine.workers());
    for (std::int64_t i = 0; i < due; ++i) {
        if (i > 0) impl_->syncAll(engine.workers());  // trigger calls of the last step may have changed bodies
        impl_->step(float(settings_.fixedStep));
    }
}

void PhysicsWorld::sceneUnloaded(Engine&) {
    impl_->contacts.clear();
    impl_->accumulatedTicks = 0;
}

}  // namespace kf
