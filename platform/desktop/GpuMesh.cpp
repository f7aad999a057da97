/*
 * Uploads a mesh once into static vertex and index buffers and draws copies of it from an instance
 * buffer refilled at each draw. The constructor records the attribute layout and the index buffer
 * in a vertex array object, so draw() only has to bind that, stream the instances and issue one
 * call. Construction, drawing and destruction all need the GL context current.
 */
#include "platform/desktop/GpuMesh.h"

namespace kf {

namespace {
// Vertex attribute slots shared with the scene shaders.
enum : GLuint { kPosition = 0, kNormal = 1, kUv = 2, kModel = 3, kColour = 7, kParams = 8 };

// GL takes byte offsets into the bound buffer through a pointer parameter.
void* offset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }
}  // namespace

GpuMesh::GpuMesh(const MeshData& data) : indexCount_(GLsizei(data.indices.size())) {
    gl.GenVertexArrays(1, &vao_);
    gl.BindVertexArray(vao_);

    gl.GenBuffers(1, &vertices_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vertices_);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                  GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(kPosition);
    gl.VertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, position)));
    gl.EnableVertexAttribArray(kNormal);
    gl.VertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, normal)));
    gl.EnableVertexAttribArray(kUv);
    gl.VertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, uv)));

    gl.GenBuffers(1, &indices_);
    // The vertex array object keeps this binding, so it must be made while vao_ is bound; draw()
    // relies on it and does not repeat it.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint16_t)),
                  data.indices.data(), GL_STATIC_DRAW);

    gl.GenBuffers(1, &instances_);
    gl.BindBuffer(GL_ARRAY_BUFFER, instances_);
    // A mat4 attribute takes four vec4 slots, here 3 to 6, one per column; column 2 starts 32
    // bytes into the matrix. A divisor of 1 advances it once per instance instead of once per
    // vertex.
    for (GLuint column = 0; column < 4; ++column) {
        gl.EnableVertexAttribArray(kModel + column);
        gl.VertexAttribPointer(kModel + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                               offset(offsetof(MeshInstance, model) + column * sizeof(glm::vec4)));
        gl.VertexAttribDivisor(kModel + column, 1);
    }
    gl.EnableVertexAttribArray(kColour);
    gl.VertexAttribPointer(kColour, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), offset(offsetof(MeshInstance, colour)));
    gl.VertexAttribDivisor(kColour, 1);
    gl.EnableVertexAttribArray(kParams);
    gl.VertexAttribPointer(kParams, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), offset(offsetof(MeshInstance, params)));
    gl.VertexAttribDivisor(kParams, 1);
    gl.BindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    gl.DeleteBuffers(1, &instances_);
    gl.DeleteBuffers(1, &indices_);
    gl.DeleteBuffers(1, &vertices_);
    gl.DeleteVertexArrays(1, &vao_);
}

int GpuMesh::draw(const MeshInstance* instances, std::size_t count) const {
    if (count == 0) return 0;
    gl.BindVertexArray(vao_);
    // The array buffer binding is not part of the vertex array's state, so the upload below has to
    // set it again.
    gl.BindBuffer(GL_ARRAY_BUFFER, instances_);
    const auto bytes = GLsizeiptr(count * sizeof(MeshInstance));
    // A fresh store each time the list outgrows it; otherwise the old one is
    // orphaned and refilled so the driver need not wait for the last draw.
    if (count > instanceCapacity_) instanceCapacity_ = count;
    // Capacity only grows: draws of 100, 40 and 250 instances allocate room for 100, 100 and 250.
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_ * sizeof(MeshInstance)), nullptr, GL_STREAM_DRAW);
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances);
    gl.DrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr, GLsizei(count));
    gl.BindVertexArray(0);
    return 1;
}

}  // namespace kf
