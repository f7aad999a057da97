/*
 * Turns a scene into lists of mesh instances and lights for one frame. The walk goes from the root
 * objects down, each level passing its world matrix and pose to its children, and drops what it
 * finds into batches looked up by a packed key. The size on screen decides how a shape is drawn
 * and whether a disc replaces its shadow. After the walk the filled batches are put in drawing
 * order. Batches, their keys and texture numbers outlive the frame; instances and lights are
 * gathered anew.
 */
#include "platform/desktop/DrawList.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/desktop/ParticleLook.h"
#include "platform/nav/NavAgent.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Light.h"
#include "platform/render/MeshModel.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"

namespace kf {

// Mesh takes bits 0 to 4, so there is room for 32 kinds; four flags follow in bits 5 to 8, and the
// texture number starts at bit 9, shifted by one so that -1 becomes 0. An untextured opaque Box
// that casts shadows packs to 128. A new field in the key needs its own bits here, or different
// looks would share a batch.
std::uint32_t BatchKey::packed() const {
    return std::uint32_t(mesh) | (std::uint32_t(transparent) << 5) | (std::uint32_t(unlit) << 6) |
           (std::uint32_t(castShadows) << 7) | (std::uint32_t(litAtVertices) << 8) | (std::uint32_t(texture + 1) << 9);
}

namespace {

// Translation times rotation times scale, built in place: scaling the rotation's columns is the
// same as multiplying by a scale matrix on the right.
glm::mat4 placement(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    glm::mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

glm::mat4 localMatrix(const Transform& t) { return placement(t.localPosition(), t.localRotation(), t.localScale()); }

MeshKind meshOf(MeshRenderer::Shape s) {
    switch (s) {
        case MeshRenderer::Shape::Box: return MeshKind::Box;
        case MeshRenderer::Shape::Sphere: return MeshKind::Sphere;
        case MeshRenderer::Shape::Cylinder: return MeshKind::Cylinder;
        case MeshRenderer::Shape::Capsule: return MeshKind::Capsule;
        case MeshRenderer::Shape::Plane: return MeshKind::Plane;
        case MeshRenderer::Shape::Cone: return MeshKind::Cone;
    }
    return MeshKind::Box;
}

}  // namespace

// The order matters: the view is stored first because the walk measures sizes with it, and the
// stride is taken from the last walk's burst count before that count restarts.
void DrawList::build(const Scene& scene, const View& view) {
    view_ = view;
    // Only the instances go; the batches stay, so the positions in batchIndex_ hold and the
    // vectors keep their capacity.
    for (Batch& b : batches_) b.instances.clear();
    lights_.clear();
    // Division rounded up, at least 1: 300 bursts met last time give (300 + 119) / 120 = 3, so
    // every third is drawn now.
    attackBurstStride_ = std::max(1, (attackBursts_ + kAttackBurstBudget - 1) / kAttackBurstBudget);
    attackBursts_ = 0;
    for (const Object* o : scene.objects())
        if (!o->transform().parent() && !o->destroyed()) visit(*o, glm::mat4(1.0f), {});

    // Holds pointers into batches_, so it is filled only after the walk, when no new batch can
    // move them. They last until the next build.
    ordered_.clear();
    for (const Batch& b : batches_)
        if (!b.instances.empty() && !b.key.transparent) ordered_.push_back(&b);
    for (Batch& b : batches_) {
        if (b.instances.empty() || !b.key.transparent) continue;
        const glm::vec3 eye = view_.position;
        // Squared distances order the same as distances and spare the roots. The sort works inside
        // one batch; transparent batches follow each other in the order they were first created.
        std::sort(b.instances.begin(), b.instances.end(), [eye](const MeshInstance& a, const MeshInstance& c) {
            const glm::vec3 da = glm::vec3(a.model[3]) - eye, dc = glm::vec3(c.model[3]) - eye;
            return glm::dot(da, da) > glm::dot(dc, dc);
        });
        ordered_.push_back(&b);
    }
}

std::size_t DrawList::instanceCount() const {
    std::size_t n = 0;
    for (const Batch* b : ordered_) n += b->instances.size();
    return n;
}

// The pose comes by value, so what an object changes in it reaches its own meshes and its
// descendants but not its siblings. An inactive object hides its whole subtree.
void DrawList::visit(const Object& o, const glm::mat4& parentWorld, PoseState pose) {
    if (!o.activeSelf()) return;
    glm::mat4 world = parentWorld * localMatrix(o.transform());
    // The parts of a model move with its root's animation state.
    if (pose.kind != PoseKind::Stand) world = world * partPose(pose.kind, pose.time, o.name());
    const Animator* animator = nullptr;
    const NavAgent* agent = nullptr;
    const BlobShadow* blob = nullptr;
    for (const auto& c : o.components()) {
        if (!animator) animator = componentCast<Animator>(c.get());
        if (!agent) agent = componentCast<NavAgent>(c.get());
        if (!blob) blob = componentCast<BlobShadow>(c.get());
    }
    // Done before rootPose is applied, so the disc stays where the object stands while the body
    // moves. Below an object that already casts a disc, no further one is added.
    if (blob && pose.castShadows && addBlob(*blob, world)) pose.castShadows = false;
    if (animator && animator->enabled()) {
        // Without a current state the inherited pose goes on.
        const AnimatorStateInfo info = animator->currentState();
        // A new movement keeps what the objects above decided of the shadow (a blob cast instead).
        if (info.state) {
            pose.kind = poseKindOf(info.state->name);
            pose.time = info.state->loop ? info.normalizedTime : info.phase;
        }
        // Standing in its state but on the move: it walks.
        if (pose.kind == PoseKind::Stand && agent && agent->enabled() && glm::length(agent->velocity()) > 0.1f) {
            pose.kind = PoseKind::Walk;
            pose.time = walkPhase(glm::vec3(world[3]), agent->velocity());
        }
        world = world * rootPose(pose.kind, pose.time);
    }
    // Meshes and children both get the matrix with the root pose in it, so the whole figure moves
    // together.
    addMeshes(o, world, pose);
    for (const Object* child : o.transform().children()) visit(*child, world, pose);
}

// Every component of every object, every frame: the cast cache answers each class
// after its first real cast.
void DrawList::addMeshes(const Object& o, const glm::mat4& world, PoseState pose) {
    for (const auto& c : o.components()) {
        if (const auto* model = componentCast<MeshModel>(c.get())) {
            if (model->visible && model->enabled()) addModel(*model, world, pose);
        } else if (const auto* mr = componentCast<MeshRenderer>(c.get())) {
            if (!mr->visible || !mr->enabled()) continue;
            // One instance for each visible material, so a renderer with two materials is drawn
            // twice in the same place.
            for (const Material& m : mr->materials) {
                if (m.colour.a <= 0.0f) continue;
                const int texture = m.texture.empty() ? -1 : textureIndex(m.texture);
                const BatchKey key = keyFor(meshOf(mr->shape), world, texture, m.transparent(), mr->castShadows && pose.castShadows);
                batch(key).instances.push_back({world, m.colour, {m.textureOffset(), m.textureScale}});
            }
        } else if (const auto* light = componentCast<Light>(c.get()); light && light->enabled()) {
            addLight(*light, world);
        } else if (const auto* pe = componentCast<ParticleEffect>(c.get()); pe && pe->enabled()) {
            addParticles(*pe, world, pose);
        }
    }
}

void DrawList::addModel(const MeshModel& model, const glm::mat4& world, PoseState pose) {
    for (const MeshModel::Piece& piece : model.pieces) {
        if (piece.colour.a <= 0.0f) continue;
        glm::mat4 m = world * placement(piece.position, piece.rotation, piece.scale);
        // Multiplied on the right, so the pose acts in the piece's own space, before its placement
        // and scale.
        if (pose.kind != PoseKind::Stand) m = m * partPose(pose.kind, pose.time, piece.name);
        const BatchKey key = keyFor(meshOf(piece.shape), m, -1, piece.colour.a < 1.0f,
                                    model.castShadows && piece.castShadows && pose.castShadows);
        batch(key).instances.push_back({m, piece.colour, {glm::vec2(0.0f), glm::vec2(1.0f)}});
    }
}

// True means the meshes below must not cast shadows, even when the disc itself is too small to be
// drawn. False leaves the shadow to them, as when the disc is 24 pixels across or more.
bool DrawList::addBlob(const BlobShadow& blob, const glm::mat4& world) {
    if (!blob.enabled()) return false;
    const float radius = blob.radius * std::max(glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[2])));
    const glm::vec3 at(world[3]);
    const float pixels = pixelsAcross(2.0f * radius, at);
    if (pixels >= kCoarseBelowPixels) return false;
    // From 0 at 13 pixels to 1 at 18: a disc 15.5 pixels across gets half its opacity.
    const float fade = std::clamp((pixels - kBlobDropBelowPixels) / (kBlobFadeBelowPixels - kBlobDropBelowPixels), 0.0f, 1.0f);
    if (fade <= 0.0f) return true;
    // The particles' soft disc, lying flat just above the ground it stands on.
    glm::mat4 m(1.0f);
    // The quad's x runs along world x and its y along world z; the third column is their cross
    // product, which keeps the matrix right-handed. The object's rotation plays no part.
    m[0] = glm::vec4(2.0f * radius, 0.0f, 0.0f, 0.0f);
    m[1] = glm::vec4(0.0f, 0.0f, 2.0f * radius, 0.0f);
    m[2] = glm::vec4(0.0f, -1.0f, 0.0f, 0.0f);
    m[3] = glm::vec4(at + glm::vec3(0.0f, 0.03f, 0.0f), 1.0f);
    batch({MeshKind::Quad, textureIndex("particle"), true, true, false})
        .instances.push_back({m, {0.0f, 0.0f, 0.0f, blob.opacity * fade}, {0, 0, 1, 1}});
    return true;
}

// How many pixels across a thing of this size is drawn at that point; full size without a view size.
float DrawList::pixelsAcross(float size, const glm::vec3& at) const {
    if (view_.pixelsPerUnitAtOne <= 0.0f) return std::numeric_limits<float>::infinity();
    // With 800 pixels per unit at distance 1, a thing 1 unit wide seen from 50 units covers 16
    // pixels. The lower bound keeps a camera at the very point from dividing by zero.
    return size * view_.pixelsPerUnitAtOne / std::max(glm::length(at - view_.position), 1e-3f);
}

// Size is the longest of the matrix's three axes. An opaque, untextured sphere that casts shadows
// is a CoarseSphere at 20 pixels and a TinySphere at 10; with castShadows false it is a
// TracedSphere at both. At 24 pixels or more the shape stays as given and is lit per pixel.
BatchKey DrawList::keyFor(MeshKind shape, const glm::mat4& world, int texture, bool transparent, bool castShadows) const {
    BatchKey key{shape, texture, transparent, false, castShadows};
    if (view_.pixelsPerUnitAtOne <= 0.0f) return key;
    const float size = std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])), glm::length(glm::vec3(world[2]))});
    const float pixels = pixelsAcross(size, glm::vec3(world[3]));
    if (pixels >= kCoarseBelowPixels) return key;
    // Planes and quads are seen from both sides, which a light worked out at
    // the vertices cannot tell apart.
    const bool plain = texture < 0 && !transparent;
    key.litAtVertices = plain && isClosed(shape);
    // A traced shape has no mesh for the sun's shadow map: only those whose
    // blob casts for them are traced.
    const bool traced = plain && !castShadows;
    const bool tiny = pixels < kTinyBelowPixels;
    switch (shape) {
        case MeshKind::Box: key.mesh = traced ? MeshKind::TracedBox : shape; break;
        case MeshKind::Sphere: key.mesh = traced ? MeshKind::TracedSphere : tiny ? MeshKind::TinySphere : MeshKind::CoarseSphere; break;
        case MeshKind::Capsule: key.mesh = traced ? MeshKind::TracedCapsule : tiny ? MeshKind::TinyCapsule : MeshKind::CoarseCapsule; break;
        case MeshKind::Cylinder: key.mesh = traced ? MeshKind::TracedCylinder : tiny ? MeshKind::TinyCylinder : MeshKind::CoarseCylinder; break;
        case MeshKind::Cone: key.mesh = traced ? MeshKind::TracedCone : tiny ? MeshKind::TinyCone : MeshKind::CoarseCone; break;
        default: break;
    }
    return key;
}

void DrawList::addLight(const Light& light, const glm::mat4& world) {
    LightInstance l;
    l.type = light.type == Light::Type::Directional ? LightInstance::Type::Directional
             : light.type == Light::Type::Spot      ? LightInstance::Type::Spot
                                                    : LightInstance::Type::Point;
    l.position = glm::vec3(world[3]);
    // The light shines along its object's local +z; normalizing takes out the scale of the object
    // and its parents.
    l.direction = glm::normalize(glm::vec3(world[2]));
    l.colour = glm::vec3(light.colour) * light.intensity;
    l.range = light.range;
    // A spot of 60 degrees gives cos 30, about 0.866.
    l.cosHalfAngle = light.type == Light::Type::Spot ? std::cos(glm::radians(light.spotAngle * 0.5f)) : -1.0f;
    l.castShadows = light.castShadows;
    lights_.push_back(l);
}

void DrawList::addParticles(const ParticleEffect& effect, const glm::mat4& world, PoseState pose) {
    // The count goes up only under an Attack pose, since the first test ends the condition
    // otherwise. With a stride of 3, bursts 0, 3, 6 and so on are drawn.
    if (effect.withAttacks && (pose.kind != PoseKind::Attack || attackBursts_++ % attackBurstStride_ != 0)) return;
    if (!effect.withAttacks && !effect.isPlaying()) return;
    // Progress from 0 to 1: a looping effect of duration 2 at time 5 is at 0.5, while one that
    // plays once has passed 1 and adds nothing.
    const float u = effect.withAttacks ? pose.time - std::floor(pose.time)
                    : effect.loop      ? std::fmod(effect.time(), effect.duration) / effect.duration
                                       : effect.time() / std::max(effect.duration, 1e-3f);
    if (u >= 1.0f) return;
    const glm::vec3 origin(world[3]);
    const float scale = effect.size * glm::length(glm::vec3(world[0]));
    // The reference stays good through the loop because nothing in it creates a batch. Ground
    // discs use this same key, so they are sorted together with the particles.
    Batch& b = batch({MeshKind::Quad, textureIndex("particle"), true, true, false});
    forEachParticle(effect.kind, effect.seed, u, view_.fullEffects, [&](const Particle& p) {
        const glm::vec3 at = origin + p.offset * scale;
        const float s = p.size * scale;
        glm::mat4 m(1.0f);
        m[0] = glm::vec4(view_.right * s, 0.0f);
        m[1] = glm::vec4(view_.up * s, 0.0f);
        m[2] = glm::vec4(glm::cross(view_.right, view_.up) * s, 0.0f);
        m[3] = glm::vec4(at, 1.0f);
        b.instances.push_back({m, p.colour * effect.colour, {0, 0, 1, 1}});
    });
}

// The returned reference holds only until another new key makes batches_ grow, so use it at once;
// the index stores positions for the same reason.
Batch& DrawList::batch(const BatchKey& key) {
    const std::uint32_t packed = key.packed();
    if (auto it = batchIndex_.find(packed); it != batchIndex_.end()) return batches_[it->second];
    batchIndex_.emplace(packed, batches_.size());
    batches_.push_back({key, {}});
    return batches_.back();
}

// Numbers are given in order of first use and never change or get reused, so they can stand in
// batch keys from frame to frame.
int DrawList::textureIndex(const std::string& name) {
    if (auto it = textureIndex_.find(name); it != textureIndex_.end()) return it->second;
    const int index = int(textureNames_.size());
    textureNames_.push_back(name);
    textureIndex_.emplace(name, index);
    return index;
}

}  // namespace kf
