/*
 * Draws a scene through OpenGL: an optional depth pass from the sun, then each camera's picture.
 * The constructor prepares the meshes and shader programs once. For each frame render() gathers
 * the cameras and the sky, builds one batch list from the main camera's view, and has both passes
 * walk that same list. The members filled at the start of render() are read by the later steps, so
 * these cannot run on their own. The GL state is shared too: each pass sets what it relies on and
 * undoes the settings that would disturb the next one.
 */
#include "platform/desktop/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/desktop/GpuMesh.h"
#include "platform/desktop/SceneShaders.h"
#include "platform/desktop/ShaderProgram.h"
#include "platform/desktop/ShadowMap.h"
#include "platform/desktop/SkyPass.h"
#include "platform/desktop/Texture.h"
#include "platform/desktop/TextureLibrary.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Sky.h"

namespace kf {

namespace {
constexpr int kShadowMapSide = 1536;
// Sides of the round shapes drawn under 16 pixels: a head is then 8 triangles, a body 16.
constexpr int kTinySides = 4;

// Kinds that differ in detail share a maker and vary its side counts. The cube after the switch is
// the fallback for Count or a value outside the enum, so a caller gets a mesh in every case.
MeshData meshFor(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box: return makeCube();
        case MeshKind::Sphere: return makeSphere();
        case MeshKind::Cylinder: return makeCylinder();
        case MeshKind::Capsule: return makeCapsule();
        case MeshKind::Plane: return makePlane();
        case MeshKind::Cone: return makeCone();
        case MeshKind::Quad: return makeQuad();
        case MeshKind::CoarseSphere: return makeSphere(8, 6);
        case MeshKind::CoarseCylinder: return makeCylinder(8);
        case MeshKind::CoarseCapsule: return makeCapsule(8, 2);
        case MeshKind::CoarseCone: return makeCone(8);
        case MeshKind::TinySphere: return widenedToCircle(makeSphere(kTinySides, 2), kTinySides, true);
        case MeshKind::TinyCylinder: return widenedToCircle(makeCylinder(kTinySides), kTinySides);
        case MeshKind::TinyCapsule: return widenedToCircle(makeCapsule(kTinySides, 1), kTinySides);
        case MeshKind::TinyCone: return widenedToCircle(makeCone(kTinySides), kTinySides);
        case MeshKind::TracedBox:
        case MeshKind::TracedSphere:
        case MeshKind::TracedCapsule:
        case MeshKind::TracedCylinder:
        case MeshKind::TracedCone: return makeQuad();  // the card, placed by the program
        case MeshKind::Count: break;
    }
    return makeCube();
}

// A mesh program, with the spot and point lights' code or without.
std::unique_ptr<ShaderProgram> meshProgram(const char* name, bool lights, const std::string& vertex,
                                           const std::string& fragment) {
    // The define goes in front of both stages, so the vertex and fragment code are compiled with
    // the same choice and their shared inputs and outputs can agree.
    const std::string defines = lights ? "#define SPOT_AND_POINT_LIGHTS\n" : "";
    return std::make_unique<ShaderProgram>(name, defines + shaders::kMeshAttributes + vertex, defines + fragment);
}

// The traced shapes in MeshKind's order, by name in their programs' functions.
constexpr int kTracedShapes = int(MeshKind::Count) - int(MeshKind::TracedBox);
// Builds the defines that fit common source to one shape. Shape 3 gives traceCylinder,
// reachCylinder and axes of (1, 4, 1), while box and sphere use equal axes. The index must lie in
// 0..4, and the names must match functions in the shader source.
std::string tracedShape(int shape) {
    static const char* const names[kTracedShapes] = {"Box", "Sphere", "Capsule", "Cylinder", "Cone"};
    const std::string name = names[shape], axes = shape < 2 ? "vec3(1.0)" : "vec3(1.0, 4.0, 1.0)";
    return "#define TRACE trace" + name + "\n#define REACH reach" + name + "\n#define SHAPE_AXES " + axes + "\n";
}

// Where the camera looks on the ground (y = 0), or a point ahead of it.
glm::vec3 groundFocus(const Camera& c, float ahead) {
    const glm::vec3 p = c.transform().position(), f = c.transform().forward();
    // Follows the view ray down to y = 0, but no farther than ahead: from a height of 10 with f.y
    // = -0.5 it meets the ground 20 units along. Nearly level or upward views are left out, since
    // the division would give a huge or negative distance.
    if (f.y < -0.05f) return p + f * std::min(-p.y / f.y, ahead);
    return p + f * ahead;
}
}  // namespace

SceneRenderer::SceneRenderer()
    : depth_(std::make_unique<ShaderProgram>("shadow", shaders::kShadowVertex, shaders::kShadowFragment)),
      textures_(std::make_unique<TextureLibrary>()),
      shadowMap_(std::make_unique<ShadowMap>(kShadowMapSide)),
      skyPass_(std::make_unique<SkyPass>()) {
    // Each mesh is stored at its MeshKind's number, which is what lets drawBatch index the array
    // by kind.
    for (std::size_t k = 0; k < meshes_.size(); ++k) meshes_[k] = std::make_unique<GpuMesh>(meshFor(MeshKind(k)));
    using namespace shaders;
    // Held as a std::string so that + joins the source texts below.
    const std::string lighting = kLighting;
    // The bool doubles as the array index. Both variants of all eight shadings are built here, so
    // a light appearing in the scene switches programs without compiling any during play.
    for (const bool lights : {false, true}) {
        programs_[std::size_t(Shading::PerPixel)][lights].program =
            meshProgram("mesh", lights, kMeshVertex, lighting + kMeshFragment);
        programs_[std::size_t(Shading::AtVertices)][lights].program =
            meshProgram("far mesh", lights, lighting + kFarVertex, lighting + kFarFragment);
        programs_[std::size_t(Shading::Unlit)][lights].program = meshProgram("unlit mesh", lights, kMeshVertex, kUnlitFragment);
        for (int shape = 0; shape < kTracedShapes; ++shape)
            programs_[std::size_t(Shading::TracedBox) + std::size_t(shape)][lights].program = meshProgram(
                "traced mesh", lights, tracedShape(shape) + lighting + kTracedVertex, tracedShape(shape) + lighting + kTracedFragment);
    }
    // Looks up the uniform locations once, since each program has its own. The list fills Uniforms
    // by position, so its order must match the order of the fields; a swap would compile and send
    // values to the wrong uniforms.
    for (auto& variants : programs_)
        for (MeshProgram& p : variants) {
            const ShaderProgram& m = *p.program;
            p.u = {m.uniform("uViewProjection"), m.uniform("uShadowMatrix"), m.uniform("uTexture"),
                   m.uniform("uShadowMap"), m.uniform("uUseTexture"), m.uniform("uUseShadow"),
                   m.uniform("uSunDirection"), m.uniform("uSunColour"), m.uniform("uAmbient"), m.uniform("uCamera"),
                   m.uniform("uLightCount"), m.uniform("uLightPosition"), m.uniform("uLightDirection"),
                   m.uniform("uLightColour"), m.uniform("uFog"), m.uniform("uFogRange"), m.uniform("uFogColour"),
                   m.uniform("uViewDirection")};
        }
    depthViewProjection_ = depth_->uniform("uViewProjection");
}

// Defined here, where the classes held by unique_ptr are complete, because destroying them needs
// their full definitions.
SceneRenderer::~SceneRenderer() = default;

// The first directional light in the list wins; further ones have no effect, as
// spotAndPointLights() skips that type as well.
SceneRenderer::Sun SceneRenderer::findSun() const {
    Sun sun;
    for (const LightInstance& l : list_.lights())
        if (l.type == LightInstance::Type::Directional) {
            sun.direction = l.direction;
            sun.colour = l.colour;
            sun.shadows = l.castShadows;
            return sun;
        }
    return sun;  // a scene without a sun still gets a soft one, so it is never black
}

// Draws one frame into the given framebuffer and returns its counts. Without a main camera the
// picture is cleared to black and the counts stay at zero.
RenderStats SceneRenderer::render(Engine& engine, glm::ivec2 size, unsigned framebuffer) {
    RenderStats stats;
    // These are plain pointers into the scene, so last frame's must go before anything reads them:
    // their objects may have been removed since.
    cameras_.clear();
    sky_ = nullptr;
    for (const Object* o : engine.scene().objects()) {
        if (!o->activeInHierarchy()) continue;
        if (const Camera* c = o->get<Camera>(); c && c->enabled()) cameras_.push_back(c);
        // The first enabled sky found is used for the whole frame.
        if (const Sky* s = o->get<Sky>(); s && s->enabled() && !sky_) sky_ = s;
    }
    // Lower depths draw first and so end up underneath. The stable sort keeps cameras of equal
    // depth in scene order, so they do not swap places between frames.
    std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    main_ = Camera::main(engine.scene());

    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.Viewport(0, 0, size.x, size.y);
    // glClear obeys the scissor rectangle and the depth mask, so both are reset first; otherwise
    // part of the old picture or its depth could remain.
    gl.Disable(GL_SCISSOR_TEST);
    gl.DepthMask(GL_TRUE);
    gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!main_) return stats;

    const QualitySettings* quality = engine.service<QualitySettings>();
    // Pixels covered by one unit at distance 1: a height of 1080 and a field of view of 60 degrees
    // give about 935, so one unit at distance 100 covers about 9 pixels. Zero stands for an
    // orthographic camera, where size does not depend on distance.
    const float focal = main_->orthographic ? 0.0f : main_->pixelRect().w / (2.0f * std::tan(glm::radians(main_->fieldOfView) * 0.5f));
    fullEffects_ = !quality || quality->fullEffects;
    DrawList::View view{main_->transform().position(), main_->transform().right(), main_->transform().up(), focal,
                        fullEffects_};
    // The list is built once, for the main camera, and the other cameras draw the same batches.
    list_.build(engine.scene(), view);
    stats.instances = list_.instanceCount();

    const Sun sun = findSun();
    // Without a QualitySettings service shadows are allowed, but the sun must still cast them and
    // the shadow map must be complete.
    const bool shadowed = sun.shadows && shadowMap_->complete() && (!quality || quality->shadows);
    // The identity stays in place when there are no shadows, so the uniform still gets a valid
    // matrix.
    glm::mat4 shadow(1.0f);
    if (shadowed) {
        // The shadow distance is at least 10, or 40 without settings. For 40 the focus lies at
        // most 20 units along the view and the extent passed on is 60, which puts the shadowed
        // area in front of the camera instead of around it.
        const float extent = quality ? std::max(quality->shadowDistance, 10.0f) : 40.0f;
        shadow = sunMatrix(sun.direction, groundFocus(*main_, extent * 0.5f), extent * 1.5f, shadowMap_->side());
        stats.drawCalls += drawShadowPass(shadow, stats);
        // The shadow pass draws to its own target, so the caller's framebuffer must be bound again
        // before the cameras draw.
        gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
    for (const Camera* c : cameras_) {
        stats.drawCalls += drawCamera(engine, *c, sun, shadow, shadowed, stats);
        ++stats.cameras;
    }
    // Each camera leaves its own rectangle set; this gives whatever draws next the full area
    // again.
    gl.Disable(GL_SCISSOR_TEST);
    gl.Viewport(0, 0, size.x, size.y);
    return stats;
}

// Returns the draw calls made and adds the triangles of all instances to the stats. A shadow
// caster is therefore counted in the shadow pass and once more for each camera.
int SceneRenderer::drawBatch(const Batch& b, RenderStats& stats) {
    const GpuMesh& mesh = *meshes_[std::size_t(b.key.mesh)];
    stats.triangles += mesh.triangles() * b.instances.size();
    return mesh.draw(b.instances.data(), b.instances.size());
}

int SceneRenderer::drawShadowPass(const glm::mat4& sunViewProjection, RenderStats& stats) {
    shadowMap_->beginPass();
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    // Both faces: the back faces of thin walls and the open ground plane cast too.
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the sun, by more on slopes, so that lit surfaces do not
    // shadow themselves in stripes. Larger values would start to detach shadows from the feet of
    // objects.
    gl.PolygonOffset(1.5f, 3.0f);
    depth_->use();
    gl.UniformMatrix4fv(depthViewProjection_, 1, GL_FALSE, glm::value_ptr(sunViewProjection));
    int calls = 0;
    for (const Batch* b : list_.ordered())
        if (b->key.castShadows && !b->key.transparent) calls += drawBatch(*b, stats);
    // Left on, the offset would shift the depth of the cameras' filled triangles too.
    gl.Disable(GL_POLYGON_OFFSET_FILL);
    return calls;
}

// The order of the tests decides: unlit comes before traced, and traced before lighting at the
// vertices. The arithmetic needs the traced entries of Shading and MeshKind in the same order, so
// that TracedCapsule, two after TracedBox in one, is two after it in the other.
SceneRenderer::Shading SceneRenderer::shadingOf(const BatchKey& key) {
    if (key.unlit) return Shading::Unlit;
    if (isTraced(key.mesh)) return Shading(int(Shading::TracedBox) + int(key.mesh) - int(MeshKind::TracedBox));
    return key.litAtVertices ? Shading::AtVertices : Shading::PerPixel;
}

SceneRenderer::SpotAndPointLights SceneRenderer::spotAndPointLights() const {
    SpotAndPointLights lights;
    for (const LightInstance& l : list_.lights()) {
        // Once the arrays are full, further lights are dropped in list order, which keeps the
        // index below kMax.
        if (l.type == LightInstance::Type::Directional || lights.count == SpotAndPointLights::kMax) continue;
        const auto i = std::size_t(lights.count++);
        // The range travels in w and is kept above zero, so that dividing by it stays finite. The
        // next line packs the cosine of the cone's half angle the same way.
        lights.position[i] = {l.position, std::max(l.range, 1e-3f)};
        lights.direction[i] = {l.direction, l.cosHalfAngle};
        lights.colour[i] = l.colour;
    }
    return lights;
}

// glUniform calls write to the program in use, so the program that owns u must be put in use
// before this is called.
void SceneRenderer::setCameraUniforms(Engine& engine, const Camera& camera, const Sun& sun, const glm::mat4& shadow,
                                      bool shadowed, const SpotAndPointLights& lights, const Uniforms& u) {
    const glm::mat4 vp = camera.projection() * camera.view();
    gl.UniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(vp));
    gl.UniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadow));
    // These unit numbers must match the bind(0) and bindTexture(1) calls in drawCamera.
    gl.Uniform1i(u.texture, 0);
    gl.Uniform1i(u.shadowMap, 1);
    gl.Uniform1f(u.useShadow, shadowed ? 1.0f : 0.0f);

    const RenderSettings* settings = engine.service<RenderSettings>();
    const RenderSettings defaults;
    // The local defaults live until the function returns, so the reference stays valid when the
    // service is absent.
    const RenderSettings& rs = settings ? *settings : defaults;
    gl.Uniform3fv(u.sunDirection, 1, glm::value_ptr(sun.direction));
    gl.Uniform3fv(u.sunColour, 1, glm::value_ptr(sun.colour));
    gl.Uniform3f(u.ambient, rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b);
    const glm::vec3 eye = camera.transform().position();
    gl.Uniform3fv(u.camera, 1, glm::value_ptr(eye));
    const glm::vec3 ahead = camera.transform().forward();
    // The fourth component marks an orthographic camera, whose view rays all run along this
    // direction instead of spreading from the eye.
    gl.Uniform4f(u.viewDirection, ahead.x, ahead.y, ahead.z, camera.orthographic ? 1.0f : 0.0f);
    // Packs the fog switches and density into one vector: x is on or off, y chooses exponential
    // over the other mode, and z is the density.
    gl.Uniform4f(u.fog, rs.fog ? 1.0f : 0.0f, rs.fogMode == RenderSettings::FogMode::Exponential ? 1.0f : 0.0f,
                 rs.fogDensity, 0.0f);
    gl.Uniform2f(u.fogRange, rs.fogStart, rs.fogEnd);
    gl.Uniform3f(u.fogColour, rs.fogColour.r, rs.fogColour.g, rs.fogColour.b);

    gl.Uniform1i(u.lightCount, lights.count);
    // The arrays are sent whole, whatever the count; lightCount tells how many entries are filled.
    gl.Uniform4fv(u.lightPosition, SpotAndPointLights::kMax, glm::value_ptr(lights.position[0]));
    gl.Uniform4fv(u.lightDirection, SpotAndPointLights::kMax, glm::value_ptr(lights.direction[0]));
    gl.Uniform3fv(u.lightColour, SpotAndPointLights::kMax, glm::value_ptr(lights.colour[0]));
}

int SceneRenderer::drawCamera(Engine& engine, const Camera& camera, const Sun& sun, const glm::mat4& shadow,
                              bool shadowed, RenderStats& stats) {
    const glm::vec4 r = camera.pixelRect();
    // The fractions are cut off and the size is at least 1, so a camera squeezed to nothing never
    // passes GL a zero or negative extent.
    const glm::ivec4 px{int(r.x), int(r.y), std::max(1, int(r.z)), std::max(1, int(r.w))};
    gl.Viewport(px.x, px.y, px.z, px.w);
    // The viewport does not limit glClear, so without the scissor this camera would wipe the
    // pictures of the others.
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(px.x, px.y, px.z, px.w);
    gl.DepthMask(GL_TRUE);
    gl.ClearColor(camera.background.r, camera.background.g, camera.background.b, 1.0f);
    // Depth is cleared in either case: a camera that keeps the colours beneath it must not have
    // its meshes hidden by the depths of an earlier one.
    gl.Clear(camera.clearColour ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);

    const SpotAndPointLights lights = spotAndPointLights();
    const bool anyLights = lights.count > 0;
    // A program keeps its own uniform values, so all those of the chosen variant are filled before
    // the loop, which then just switches between them.
    for (const auto& variants : programs_) {
        variants[anyLights].program->use();
        setCameraUniforms(engine, camera, sun, shadow, shadowed, lights, variants[anyLights].u);
    }
    shadowMap_->bindTexture(1);

    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.FrontFace(GL_CW);  // the engine's left-handed frame turns outward faces clockwise on screen
    int calls = 0;
    Shading current = Shading::Count;  // the first batch puts its own program in use
    // A camera drawing over the ones before it keeps their picture behind it.
    bool skyDrawn = !sky_ || camera.orthographic || !camera.clearColour;
    for (const Batch* b : list_.ordered()) {
        const BatchKey& k = b->key;
        // This relies on the list giving opaque batches before transparent ones. By then the depth
        // of the opaque meshes is known, so the sky can be kept to the pixels they left open.
        if (k.transparent && !skyDrawn) {
            // Behind the opaque meshes, before what is seen through.
            calls += drawSky(engine, camera, sun);
            skyDrawn = true;
            // The sky uses a program of its own, so the next batch must put its program in use
            // again even if its shading is the same as before.
            current = Shading::Count;
        }
        const Shading shading = shadingOf(k);
        const MeshProgram& program = programs_[std::size_t(shading)][anyLights];
        if (shading != current) program.program->use();
        current = shading;
        // The back faces of a closed shape are hidden by its front and can be skipped; open shapes
        // such as planes must be seen from both sides.
        if (isClosed(k.mesh)) gl.Enable(GL_CULL_FACE);
        else gl.Disable(GL_CULL_FACE);
        if (k.transparent) {
            gl.Enable(GL_BLEND);
            // Alpha has its own factors so that it adds up as coverage: 0.5 drawn over 1 stays 1,
            // where the colour factors would bring it down to 0.75.
            gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Transparent surfaces are still tested against depth but do not write it, so they
            // cannot hide others that are drawn after them.
            gl.DepthMask(GL_FALSE);
        } else {
            gl.Disable(GL_BLEND);
            gl.DepthMask(GL_TRUE);
        }
        const Texture* texture = textures_->get(k.texture, list_.textureNames());
        if (texture) texture->bind(0);
        // Set for each batch, after its program is in use. At 0 the program is told to ignore the
        // texture, as one from an earlier batch may still be bound.
        gl.Uniform1f(program.u.useTexture, texture ? 1.0f : 0.0f);
        calls += drawBatch(*b, stats);
    }
    // With no transparent batch the loop never reached the sky, so it is drawn here.
    if (!skyDrawn) calls += drawSky(engine, camera, sun);
    // The last batch may have left blending on and depth writes off, so these are put back for the
    // next camera and for code that draws later.
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    return calls;
}

// sky_ must not be null here; drawCamera ensures this by treating the sky as already drawn when
// there is none.
int SceneRenderer::drawSky(Engine& engine, const Camera& camera, const Sun& sun) {
    const RenderSettings* settings = engine.service<RenderSettings>();
    const RenderSettings defaults;
    return skyPass_->draw(*sky_, camera, settings ? *settings : defaults, sun.direction, sun.colour, engine.clock().time(),
                          fullEffects_, *meshes_[std::size_t(MeshKind::Quad)]);
}

}  // namespace kf
