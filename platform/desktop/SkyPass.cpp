/*
 * Draws the sky as a single card, with its colours, clouds, sun and fog handed to a shader as
 * uniforms. The constructor links the program and looks the uniforms up once; draw() then refills
 * them on each call. It leaves the depth test as it finds it, so that must be set up beforehand,
 * and it returns with blending and culling off.
 */
#include "platform/desktop/SkyPass.h"

#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Camera.h"
#include "platform/core/Object.h"
#include "platform/desktop/GpuMesh.h"
#include "platform/desktop/SceneShaders.h"
#include "platform/desktop/ShaderProgram.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Sky.h"

namespace kf {

namespace {
// The clouds' drift starts over every hour, so the noise's coordinates stay small in a long session.
constexpr double kDriftPeriod = 3600.0;
}  // namespace

// A uniform the linked program does not use gets location -1, which the glUniform calls silently
// ignore.
SkyPass::SkyPass() : program_(std::make_unique<ShaderProgram>("sky", shaders::kSkyVertex, shaders::kSkyFragment)) {
    const ShaderProgram& p = *program_;
    inverseViewProjection_ = p.uniform("uInverseViewProjection");
    camera_ = p.uniform("uCamera");
    zenith_ = p.uniform("uZenith");
    horizon_ = p.uniform("uHorizon");
    clouds_ = p.uniform("uClouds");
    sunDirection_ = p.uniform("uSunDirection");
    sunColour_ = p.uniform("uSunColour");
    fogColour_ = p.uniform("uFogColour");
    drift_ = p.uniform("uDrift");
}

SkyPass::~SkyPass() = default;

int SkyPass::draw(const Sky& sky, const Camera& camera, const RenderSettings& settings, glm::vec3 sunDirection,
                  glm::vec3 sunColour, double time, bool clouds, const GpuMesh& quad) const {
    program_->use();
    // The inverse leads from clip space back to the world, which turns a point on the card into a
    // direction of view.
    const glm::mat4 inverse = glm::inverse(camera.projection() * camera.view());
    gl.UniformMatrix4fv(inverseViewProjection_, 1, GL_FALSE, glm::value_ptr(inverse));
    const glm::vec3 eye = camera.transform().position();
    gl.Uniform3fv(camera_, 1, glm::value_ptr(eye));
    gl.Uniform3f(zenith_, sky.zenith.r, sky.zenith.g, sky.zenith.b);
    gl.Uniform3f(horizon_, sky.horizon.r, sky.horizon.g, sky.horizon.b);
    // The cloud cover travels in the fourth component, held to 0..1: a cover of 1.4 is sent as 1,
    // and switched-off clouds as 0.
    gl.Uniform4f(clouds_, sky.clouds.r, sky.clouds.g, sky.clouds.b, clouds ? glm::clamp(sky.cloudCover, 0.0f, 1.0f) : 0.0f);
    gl.Uniform3fv(sunDirection_, 1, glm::value_ptr(sunDirection));
    gl.Uniform3fv(sunColour_, 1, glm::value_ptr(sunColour));
    gl.Uniform4f(fogColour_, settings.fogColour.r, settings.fogColour.g, settings.fogColour.b, settings.fog ? 1.0f : 0.0f);
    // The wind counts per minute: at 3690 seconds the remainder is 90, so the drift is 1.5 times
    // the wind. The remainder is taken in double, before a long session's clock could lose its
    // fractions as a float.
    const glm::vec2 drift = sky.wind * float(std::fmod(time, kDriftPeriod) / 60.0);
    gl.Uniform2f(drift_, drift.x, drift.y);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    const MeshInstance card{glm::mat4(1.0f), glm::vec4(1.0f), glm::vec4(0.0f)};
    const int calls = quad.draw(&card, 1);
    // Depth clears obey the mask too, so leaving it off would keep the next depth clear from
    // working.
    gl.DepthMask(GL_TRUE);
    return calls;
}

}  // namespace kf
