#pragma once
#include <cstddef>

#include <glm/glm.hpp>

#include "platform/desktop/GlApi.h"
#include "platform/desktop/MeshData.h"

namespace kf {

// What one copy of a mesh carries in an instanced draw.
struct MeshInstance {
    glm::mat4 model;
    glm::vec4 colour;
    glm::vec4 params;  // texture offset x, y; emission 0..1; unused
};

// A mesh in GPU buffers, drawn many times in one call from a list of instances.
class GpuMesh {
public:
    explicit GpuMesh(const MeshData& data);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // One draw call for `count` instances; returns the number of draw calls made.
    int draw(const MeshInstance* instances, std::size_t count) const;
    std::size_t triangles() const { return std::size_t(indexCount_) / 3; }

private:
    GLuint vao_ = 0, vertices_ = 0, indices_ = 0, instances_ = 0;
    GLsizei indexCount_ = 0;
    mutable std::size_t instanceCapacity_ = 0;
};

}  // namespace kf
