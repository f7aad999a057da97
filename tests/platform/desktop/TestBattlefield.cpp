/*
 * Composes a battle scene from primitive shapes in layers: shape gives an object a renderer, part
 * makes a placed and scaled child with one, and castle and unit group parts under a root. build
 * calls these for the two castles and the mirrored armies, then adds the camera and the canvas.
 * Positions come from constants and the unit count alone, so equal counts give equal layouts.
 */
#include "TestBattlefield.h"

#include <cmath>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Builder.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace kf::test {

namespace {

// Returns the renderer so that a caller can adjust the material further, as build does with the
// ground's texture scale.
MeshRenderer& shape(Object& o, MeshRenderer::Shape s, glm::vec4 colour, std::string texture = {}) {
    MeshRenderer& m = o.add<MeshRenderer>();
    m.shape = s;
    m.material().colour = colour;
    m.material().texture = std::move(texture);
    return m;
}

// The position is relative to the parent, so moving a root carries its parts along.
Object& part(Engine& e, Object* parent, const char* name, MeshRenderer::Shape s, glm::vec3 at, glm::vec3 scale,
             glm::vec4 colour) {
    Object& o = e.scene().create(name, parent);
    o.transform().setLocalPosition(at);
    o.transform().setLocalScale(scale);
    shape(o, s, colour);
    return o;
}

void castle(Engine& e, glm::vec3 keep, glm::vec4 colour) {
    Object& root = e.scene().create("Castle");
    // The root stays at height 0 and keep.y goes to the keep alone; otherwise the towers and
    // roofs, whose heights count from the ground, would be lifted too.
    root.transform().setLocalPosition({keep.x, 0, keep.z});
    part(e, &root, "Keep", MeshRenderer::Shape::Box, {0, keep.y, 0}, {4, 4, 4}, colour);
    for (float z : {-4.0f, 4.0f}) {
        // Mixes the colour a fifth of the way to white, so 0.15 becomes 0.32 while an alpha of 1
        // stays 1.
        part(e, &root, "Tower", MeshRenderer::Shape::Cylinder, {0, 2.5f, z}, {1.6f, 2.5f, 1.6f}, colour * 0.8f + 0.2f);
        part(e, &root, "Roof", MeshRenderer::Shape::Cone, {0, 5.8f, z}, {2.0f, 0.8f, 2.0f}, {0.5f, 0.2f, 0.15f, 1});
    }
}

}  // namespace

Object& Battlefield::unit(Engine& e, glm::vec3 at, glm::vec4 colour) {
    Object& root = e.scene().create("Unit");
    root.transform().setLocalPosition(at);
    root.add<BlobShadow>().radius = 0.35f;
    part(e, &root, "Body", MeshRenderer::Shape::Capsule, {0, 0.6f, 0}, {0.5f, 0.4f, 0.5f}, colour);
    part(e, &root, "Head", MeshRenderer::Shape::Sphere, {0, 1.25f, 0}, glm::vec3(0.35f), {0.94f, 0.76f, 0.6f, 1});
    part(e, &root, "Sword", MeshRenderer::Shape::Box, {0.3f, 0.7f, 0.2f}, {0.06f, 0.06f, 0.7f}, {0.8f, 0.8f, 0.85f, 1});
    return root;
}

void Battlefield::build(Engine& e, int unitsPerSide) {
    Scene& scene = e.scene();
    Object& ground = scene.create("Ground");
    ground.transform().setLocalScale({6, 1, 4});
    MeshRenderer& g = shape(ground, MeshRenderer::Shape::Plane, {1, 1, 1, 1}, "grass");
    g.material().textureScale = {8, 6};

    Object& sun = scene.create("Sun");
    sun.transform().setEulerAngles({50, -30, 0});
    Light& light = sun.add<Light>();
    light.castShadows = true;

    castle(e, kBlueKeep, kBlue);
    castle(e, kRedKeep, kRed);
    // The square root is rounded down: 10 units give 3 rows and a fourth column holding one unit.
    // A count of zero keeps one row and places nothing.
    const int rows = std::max(1, int(std::sqrt(float(unitsPerSide))));
    for (int i = 0; i < unitsPerSide; ++i) {
        // Columns fill from the outside towards the middle. With 3 rows, unit 4 has column 0.9 and
        // z -0.45, so blue stands at x -7.1 and red at 7.1. A tenth column, at 8.1, would cross
        // the centre line.
        const float column = float(i / rows) * 0.9f, z = (float(i % rows) - float(rows) * 0.5f) * 0.9f;
        unit(e, {-8.0f + column, 0, z}, kBlue);
        unit(e, {8.0f - column, 0, z}, kRed);
    }

    Object& eye = scene.create("Main Camera");
    eye.transform().setPosition({0, 14, -22});
    // Aim after placing the eye, since the direction to the target depends on where it stands.
    eye.transform().lookAt({0, 0, 0});
    Camera& camera = eye.add<Camera>();
    camera.isMain = true;

    Object& canvas = ui::canvas(scene, "Canvas");
    Object& panel = ui::panel(canvas, "Panel", ui::Placement::at({0, 0}, kPanelMin, kPanelSize), kPanel);
    ui::label(panel, "Caption", "Keepfall", ui::Placement::fill(8), 36);
}

}  // namespace kf::test
