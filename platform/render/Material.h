#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace rr {

// Textures made at start-up, so the game needs no image files. Signs is the one in colour: the
// track's sign colours side by side (SignAtlas).
enum class ProceduralTexture { None, Checker, Stripes, Asphalt, Signs, Windows };

// How a surface looks. Shared between renderers: changing a material's colour repaints every
// renderer that uses it, as painting a car body does.
class Material {
  public:
    std::string name;
    glm::vec4 color{1.0f};
    ProceduralTexture texture = ProceduralTexture::None;
    glm::vec2 textureScale{1.0f};
    // The main texture offset, which scrolling signs and roads move.
    glm::vec2 textureOffset{0.0f};
    float shininess = 0.2f;
    bool unlit = false; // glowing signs, sprites
    // Lit and fogged at its vertices rather than its pixels: for a large surface divided
    // finely enough that the light and fog do not visibly change across one of its cells (the
    // showroom floor), which then costs a fraction of its per-pixel shading.
    bool vertexLit = false;

    // A new opaque material of one colour, as the scene builders make them by the dozen.
    static std::shared_ptr<Material> make(const std::string& name, const glm::vec3& color,
                                          ProceduralTexture texture = ProceduralTexture::None,
                                          bool unlit = false) {
        auto m = std::make_shared<Material>();
        m->name = name;
        m->color = glm::vec4(color, 1.0f);
        m->texture = texture;
        m->unlit = unlit;
        return m;
    }
};

} // namespace rr
