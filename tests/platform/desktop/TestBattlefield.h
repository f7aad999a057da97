#pragma once
#include <glm/glm.hpp>

namespace kf {
class Engine;
class Object;
}  // namespace kf

namespace kf::test {

// A small battlefield for the renderer's tests and benchmark: a ground, a
// blue castle of boxes on the left, a red one on the right, units between
// them, a sun, a camera looking across, and a canvas with a dark panel and
// a caption at the top left.
struct Battlefield {
    static constexpr glm::vec3 kBlueKeep{-12.0f, 2.0f, 0.0f};
    static constexpr glm::vec3 kRedKeep{12.0f, 2.0f, 0.0f};
    static constexpr glm::vec4 kBlue{0.15f, 0.35f, 0.95f, 1.0f};
    static constexpr glm::vec4 kRed{0.95f, 0.15f, 0.12f, 1.0f};
    static constexpr glm::vec4 kPanel{0.05f, 0.75f, 0.35f, 1.0f};
    // The panel, in canvas units of a 1280 x 720 reference, from the bottom left.
    static constexpr glm::vec2 kPanelMin{20.0f, 600.0f};
    static constexpr glm::vec2 kPanelSize{300.0f, 100.0f};

    // Builds the scene into the engine's current scene.
    static void build(Engine& engine, int unitsPerSide);
    // One unit of a few primitives, as content composes them.
    static Object& unit(Engine& engine, glm::vec3 at, glm::vec4 colour);
};

}  // namespace kf::test
