#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/desktop/AnimationPose.h"
#include "platform/desktop/GpuMesh.h"

namespace kf {

class Object;
class Scene;
class ParticleEffect;
class Light;
class MeshModel;
class BlobShadow;

// The meshes the renderer draws: the built-in shapes, coarse and tiny versions
// of the round ones for objects a few pixels tall, a quad for particles and
// ground shadows, and traced shapes: a card facing the camera on which the
// shape's surface is found at every pixel by a ray, for far units' pieces (two
// triangles in place of a shape's dozen).
enum class MeshKind : std::uint8_t {
    Box, Sphere, Cylinder, Capsule, Plane, Cone, Quad,
    CoarseSphere, CoarseCylinder, CoarseCapsule, CoarseCone,
    TinySphere, TinyCylinder, TinyCapsule, TinyCone,
    TracedBox, TracedSphere, TracedCapsule, TracedCylinder, TracedCone,
    Count
};

inline bool isTraced(MeshKind mesh) { return mesh >= MeshKind::TracedBox && mesh < MeshKind::Count; }
// Closed shapes are seen only from outside; planes and quads from both sides,
// and a traced shape's card always faces the camera.
inline bool isClosed(MeshKind mesh) { return mesh != MeshKind::Plane && mesh != MeshKind::Quad && !isTraced(mesh); }

// What one instanced draw call shares.
struct BatchKey {
    MeshKind mesh = MeshKind::Box;
    int texture = -1;  // index into DrawList::textureNames(), -1 for none
    bool transparent = false;
    bool unlit = false;
    bool castShadows = true;
    // Far, untextured and opaque: lit once a vertex instead of once a pixel.
    bool litAtVertices = false;
    std::uint32_t packed() const;
};

// A light as the shaders take it, in world space.
struct LightInstance {
    enum class Type : std::uint8_t { Directional, Spot, Point };
    Type type = Type::Directional;
    glm::vec3 position{0.0f};
    glm::vec3 direction{0, -1, 0};  // where it shines
    glm::vec3 colour{1.0f};         // times its intensity
    float range = 10.0f;
    float cosHalfAngle = -1.0f;     // spot cone; -1 lights all around
    bool castShadows = false;
};

struct Batch {
    BatchKey key;
    std::vector<MeshInstance> instances;
};

// Everything the 3D pass draws this frame, gathered from the scene in one walk
// of its hierarchy and grouped into batches, so the number of draw calls
// follows the number of distinct looks, not the number of objects. Kept from
// frame to frame so that its buffers are reused.
class DrawList {
public:
    // The camera the list is built for: particles face it, and transparent
    // instances are sorted far to near from it.
    struct View {
        glm::vec3 position{0.0f};
        glm::vec3 right{1, 0, 0};
        glm::vec3 up{0, 1, 0};
        // Screen pixels covered by one world unit at distance 1 (0: always full detail).
        float pixelsPerUnitAtOne = 0.0f;
        bool fullEffects = true;  // QualitySettings::fullEffects
    };
    // Round shapes drawn smaller than this many pixels across use their coarse
    // mesh, and below the second their tiny one; closed shapes under the first
    // are lit at their vertices (untextured and opaque ones); an object with a
    // BlobShadow drawn smaller than the first casts its disc instead of its
    // meshes' shadow, and its far plain pieces are traced.
    static constexpr float kCoarseBelowPixels = 24.0f;
    static constexpr float kTinyBelowPixels = 16.0f;
    // A disc smaller than this many pixels across fades with its size, and one
    // smaller than the second is left out (its meshes still cast no shadow):
    // a far crowd's small discs, mostly hidden by the units on them, cost a
    // blended quad each.
    static constexpr float kBlobFadeBelowPixels = 18.0f;
    static constexpr float kBlobDropBelowPixels = 13.0f;
    // Attack bursts (hit sparks) drawn in a frame at most, about: in a crowd
    // striking together only every nth is drawn, n from the previous frame's
    // count, so a battle's thousands of blows cost a few thousand sparks.
    static constexpr int kAttackBurstBudget = 120;
    // Walks the scene: mesh renderers (posed by their animators) and particle effects.
    void build(const Scene& scene, const View& view);

    // Batches in drawing order: opaque first, then transparent; empty ones skipped.
    const std::vector<const Batch*>& ordered() const { return ordered_; }
    std::size_t instanceCount() const;
    // The lit lights met on the walk, in scene order.
    const std::vector<LightInstance>& lights() const { return lights_; }
    const std::vector<std::string>& textureNames() const { return textureNames_; }

private:
    // What a part inherits from the objects above it.
    struct PoseState {
        PoseKind kind = PoseKind::Stand;
        float time = 0.0f;
        bool castShadows = true;  // false below an object that casts its blob instead
    };
    void visit(const Object& object, const glm::mat4& parentWorld, PoseState pose);
    void addMeshes(const Object& object, const glm::mat4& world, PoseState pose);
    void addModel(const MeshModel& model, const glm::mat4& world, PoseState pose);
    // Whether the object's blob stands in for its shadow; adds the blob if so.
    bool addBlob(const BlobShadow& blob, const glm::mat4& world);
    float pixelsAcross(float size, const glm::vec3& at) const;
    // How a shape of one material is drawn at its size on screen: its mesh,
    // lighting and batch.
    BatchKey keyFor(MeshKind shape, const glm::mat4& world, int texture, bool transparent, bool castShadows) const;
    void addLight(const Light& light, const glm::mat4& world);
    // A burst that follows attacks takes its progress from the pose it is under.
    void addParticles(const ParticleEffect& effect, const glm::mat4& world, PoseState pose);
    Batch& batch(const BatchKey& key);
    int textureIndex(const std::string& name);

    std::vector<Batch> batches_;
    std::unordered_map<std::uint32_t, std::size_t> batchIndex_;
    std::vector<const Batch*> ordered_;
    std::vector<LightInstance> lights_;
    std::vector<std::string> textureNames_;
    std::unordered_map<std::string, int> textureIndex_;
    View view_;
    int attackBursts_ = 0;      // met on this walk
    int attackBurstStride_ = 1;  // every nth drawn, from the walk before
};

}  // namespace kf
