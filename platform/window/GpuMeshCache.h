#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace rr {

class Mesh;

// The meshes' vertex and index buffers on the GPU, uploaded the first time a mesh is drawn and
// kept while the mesh lives (keyed by the mesh, which content shares between renderers). A
// mesh that fails Mesh::valid() is not uploaded: one log line, and it is not drawn.
class GpuMeshCache {
  public:
    struct Buffers {
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
    };

    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // The vertex array to draw `mesh` with; 0 when it cannot be drawn.
    unsigned vertexArrayFor(const std::shared_ptr<const Mesh>& mesh);
    // Frees the buffers of meshes that are gone. Call once a frame.
    void sweep();
    // Frees everything; needs the GL context current.
    void release();
    std::size_t size() const { return entries.size(); }

  private:
    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        std::size_t vertexCount = 0;
        std::size_t indexCount = 0;
        Buffers buffers;
        bool drawable = false;
    };
    static void upload(const Mesh& mesh, Entry& entry);
    static void free(Entry& entry);

    std::unordered_map<const Mesh*, Entry> entries;
    int framesSinceSweep = 0;
};

} // namespace rr
