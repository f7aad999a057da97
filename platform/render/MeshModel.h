#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/render/MeshRenderer.h"

namespace kf {

// Several built-in shapes drawn as one model at its object: a soldier's torso,
// head, helmet and sword. Each piece is placed in the object's space and posed
// by its name, as a child object with a MeshRenderer of that name would be.
// One component in place of an object per piece keeps a battle of thousands of
// units cheap to create, to destroy and to walk.
class MeshModel : public ComponentOf<MeshModel> {
public:
    struct Piece {
        std::string name;
        MeshRenderer::Shape shape = MeshRenderer::Shape::Box;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        glm::vec4 colour{1.0f};
        bool castShadows = true;  // with the model's own
    };

    std::vector<Piece> pieces;
    bool castShadows = true;
    bool visible = true;

    Piece& add(std::string name, MeshRenderer::Shape shape, const glm::vec3& position, const glm::vec3& scale,
               const glm::vec4& colour, const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
        return pieces.emplace_back(Piece{std::move(name), shape, position, rotation, scale, colour});
    }
};

}  // namespace kf
