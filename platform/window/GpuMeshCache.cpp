/*
 * Keeps one set of GL objects per mesh address, each with a weak reference and the vertex and
 * index counts it was uploaded with. A draw asks for the vertex array; the lookup compares that
 * record with the mesh and rebuilds the buffers when they differ. The weak reference doesn't keep
 * a mesh alive, so a periodic sweep deletes the buffers of expired ones. The entries hold plain GL
 * names with no destructor of their own, so they must go through free() before they are erased.
 */
#include "platform/window/GpuMeshCache.h"

#include "platform/app/Log.h"
#include "platform/render/Mesh.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <vector>

namespace rr {

namespace {
constexpr int sweepEveryFrames = 120;

struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
};
} // namespace

GpuMeshCache::~GpuMeshCache() {
    // The owner releases while its context is current; nothing may be left by then.
    entries.clear();
}

unsigned GpuMeshCache::vertexArrayFor(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh)
        return 0;
    // Adds an empty entry for an unknown mesh; its weak reference is expired, so the test below
    // counts it as stale.
    Entry& entry = entries[mesh.get()];
    // A new mesh at a dead one's address, or a mesh that has grown: upload it (again).
    const bool stale = entry.mesh.expired() || entry.mesh.lock() != mesh ||
                       entry.vertexCount != mesh->positions.size() ||
                       entry.indexCount != mesh->indices.size();
    if (stale) {
        free(entry);
        entry.mesh = mesh;
        // Recorded before the validity check, so a rejected mesh isn't stale on the next call: it
        // isn't tested or logged again until a count changes.
        entry.vertexCount = mesh->positions.size();
        entry.indexCount = mesh->indices.size();
        if (mesh->valid())
            upload(*mesh, entry);
        else
            Log::warn("a mesh with ", mesh->positions.size(),
                      " vertices has mismatched arrays or indices out of range; not drawn");
    }
    return entry.drawable ? entry.buffers.vertexArray : 0;
}

// Needs a mesh that passed valid(), since normals and uvs are read at each position's index.
// Interleaves them into one buffer of 32-byte vertices: position at byte 0, normal at 12, uv at
// 24.
void GpuMeshCache::upload(const Mesh& mesh, Entry& entry) {
    std::vector<Vertex> vertices(mesh.positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const glm::vec3& p = mesh.positions[i];
        const glm::vec3& n = mesh.normals[i];
        const glm::vec2& t = mesh.uvs[i];
        vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {t.x, t.y}};
    }
    Buffers& b = entry.buffers;
    glGenVertexArrays(1, &b.vertexArray);
    glGenBuffers(1, &b.vertexBuffer);
    glGenBuffers(1, &b.indexBuffer);
    // Bound first because the vertex array records the index buffer binding and the attribute
    // layout set below.
    glBindVertexArray(b.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
    entry.drawable = true;
}

void GpuMeshCache::free(Entry& entry) {
    Buffers& b = entry.buffers;
    if (b.vertexArray)
        glDeleteVertexArrays(1, &b.vertexArray);
    if (b.vertexBuffer)
        glDeleteBuffers(1, &b.vertexBuffer);
    if (b.indexBuffer)
        glDeleteBuffers(1, &b.indexBuffer);
    // Zeroed names make a second free() of the same entry do nothing.
    b = {};
    entry.drawable = false;
}

void GpuMeshCache::sweep() {
    // With an interval of 120, 119 calls return here and the 120th scans the entries.
    if (++framesSinceSweep < sweepEveryFrames)
        return;
    framesSinceSweep = 0;
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.mesh.expired()) {
            free(it->second);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

void GpuMeshCache::release() {
    for (auto& [key, entry] : entries)
        free(entry);
    entries.clear();
}

} // namespace rr
