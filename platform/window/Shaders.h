#pragma once

#include <string>
#include <string_view>

namespace rr {

// The renderer's GLSL, written once for both targets: each source is the body after the
// version line, kept to what GLSL ES 3.00 accepts, so a phone build only swaps the first line
// (ShaderProgram::versioned).
class Shaders {
  public:
    static const std::string_view meshVertex;
    static const std::string_view meshFragment;
    // The same with the material's texture.
    static const std::string texturedMeshVertex;
    static const std::string texturedMeshFragment;
    // Textured, lit and fogged at the vertices: a few multiplies a pixel and no square roots,
    // for large, finely divided surfaces that would otherwise be most of the frame's shading.
    static const std::string vertexLitMeshVertex;
    static const std::string vertexLitMeshFragment;
    // Lit and fogged at the vertices in one colour: no texture read at all.
    static const std::string plainVertexLitMeshVertex;
    static const std::string plainVertexLitMeshFragment;
    static const std::string_view skyVertex;
    static const std::string_view skyFragment;
    static const std::string_view sunVertex;
    static const std::string_view sunFragment;
    static const std::string_view blobVertex;
    static const std::string_view blobFragment;
    static const std::string_view pictureVertex;
    static const std::string_view pictureFragment;
};

} // namespace rr
