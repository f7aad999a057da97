#pragma once
#include <memory>

#include <glm/glm.hpp>

namespace kf {

class Camera;
class GpuMesh;
class ShaderProgram;
class Sky;
struct RenderSettings;

// Paints a scene's Sky behind a perspective camera's view: drawn after the
// opaque meshes at the far plane, so its pixel work is only the sky showing.
class SkyPass {
public:
    SkyPass();
    ~SkyPass();

    // `quad` is the renderer's one-unit card; `time` the game's clock in
    // seconds; without `clouds` (low quality levels) the sky is clear.
    int draw(const Sky& sky, const Camera& camera, const RenderSettings& settings, glm::vec3 sunDirection,
             glm::vec3 sunColour, double time, bool clouds, const GpuMesh& quad) const;

private:
    std::unique_ptr<ShaderProgram> program_;
    int inverseViewProjection_, camera_, zenith_, horizon_, clouds_, sunDirection_, sunColour_, fogColour_, drift_;
};

}  // namespace kf
