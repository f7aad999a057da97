#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/desktop/DrawList.h"

namespace kf {

class Camera;
class Engine;
class GpuMesh;
class ShaderProgram;
class ShadowMap;
class Sky;
class SkyPass;
class TextureLibrary;

struct RenderStats {
    int drawCalls = 0;
    std::size_t instances = 0;
    int cameras = 0;
    std::size_t triangles = 0;  // every pass's, the shadow map's included
};

// Draws the 3D view of every active camera in depth order into its viewport
// (the battle view, then the minimap into its rectangle): instanced batches
// lit by the sun (shadowed when the quality settings allow), the scene's
// ambient light and up to eight spot and point lights, with the scene's sky
// behind the perspective views.
class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();

    // Gathers the frame and draws every camera into `framebuffer` (0: the
    // window's), which is `size` pixels.
    RenderStats render(Engine& engine, glm::ivec2 size, unsigned framebuffer);
    // The main camera of the last frame drawn (world-space interface boards face it).
    const Camera* mainCamera() const { return main_; }

private:
    struct Sun {
        glm::vec3 direction{0.4f, -0.8f, 0.45f};
        glm::vec3 colour{1.0f, 0.96f, 0.88f};
        bool shadows = true;
    };
    Sun findSun() const;
    int drawBatch(const Batch& batch, RenderStats& stats);
    int drawShadowPass(const glm::mat4& sunViewProjection, RenderStats& stats);
    int drawCamera(Engine& engine, const Camera& camera, const Sun& sun, const glm::mat4& shadow, bool shadowed,
                   RenderStats& stats);
    int drawSky(Engine& engine, const Camera& camera, const Sun& sun);
    // The uniforms a mesh program may have (-1 for those it has not).
    struct Uniforms {
        int viewProjection, shadowMatrix, texture, shadowMap, useTexture, useShadow, sunDirection, sunColour, ambient,
            camera, lightCount, lightPosition, lightDirection, lightColour, fog, fogRange, fogColour,
            viewDirection;
    };
    // A way of shading meshes: lit at every pixel, lit at the vertices (far
    // shapes), unlit (particles and blob shadows), or traced (far units' pieces).
    struct MeshProgram {
        std::unique_ptr<ShaderProgram> program;
        Uniforms u{};
    };
    enum class Shading : std::uint8_t {
        PerPixel, AtVertices, Unlit, TracedBox, TracedSphere, TracedCapsule, TracedCylinder, TracedCone, Count
    };
    static Shading shadingOf(const BatchKey& key);
    // The spot and point lights as the programs take them.
    struct SpotAndPointLights {
        static constexpr int kMax = 8;
        std::array<glm::vec4, kMax> position{}, direction{};  // xyz and range; xyz and cosine of the half cone
        std::array<glm::vec3, kMax> colour{};
        int count = 0;
    };
    SpotAndPointLights spotAndPointLights() const;
    void setCameraUniforms(Engine& engine, const Camera& camera, const Sun& sun, const glm::mat4& shadow, bool shadowed,
                           const SpotAndPointLights& lights, const Uniforms& u);

    DrawList list_;
    std::array<std::unique_ptr<GpuMesh>, std::size_t(MeshKind::Count)> meshes_;
    // By shading, then whether the frame has spot or point lights: without
    // any, the programs leave out the lights' loop.
    std::array<std::array<MeshProgram, 2>, std::size_t(Shading::Count)> programs_;
    std::unique_ptr<ShaderProgram> depth_;
    int depthViewProjection_ = -1;
    std::unique_ptr<TextureLibrary> textures_;
    std::unique_ptr<ShadowMap> shadowMap_;
    std::unique_ptr<SkyPass> skyPass_;
    const Sky* sky_ = nullptr;  // this frame's
    bool fullEffects_ = true;   // this frame's quality
    std::vector<const Camera*> cameras_;
    const Camera* main_ = nullptr;
};

}  // namespace kf
