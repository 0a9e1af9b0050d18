#pragma once

#include "platform/render/Sky.h"
#include "platform/window/ShaderProgram.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace rr {

// The sky as a coarse dome round the eye with its gradient in the vertex colours, and the sun
// as a small quad with its disc and glow. Software GL pays for every sky pixel the opaque world
// leaves showing: here most of them cost one interpolated colour, and only the few under the
// sun's quad run a shader with any arithmetic in it.
//
// Drawn after the opaque world at the far plane, depth test on and depth writes off, so it fills
// only the pixels nothing covers.
class SkyDome {
  public:
    struct Vertex {
        glm::vec3 direction; // from the eye, unit length
        glm::vec3 color;
    };

    SkyDome() = default;
    ~SkyDome();
    SkyDome(const SkyDome&) = delete;
    SkyDome& operator=(const SkyDome&) = delete;

    // The dome's vertices with the gradient of `sky` (up to the zenith above the horizon, down
    // to `ground` below it), and the triangles over them (drawn from inside, culling off).
    static std::vector<Vertex> vertices(const Sky& sky, const glm::vec3& ground);
    static std::vector<std::uint32_t> indices();
    // The sun's quad: its half size as the tangent of the angle it reaches from the sun's centre,
    // wide enough that the glow has faded to nothing at its rim.
    static float sunReach(float sunSize);

    // Builds the programs and buffers; false, with a log line, when the driver refuses them.
    bool start(ShaderProgram::Dialect dialect);
    bool ready() const { return started; }
    // Draws the dome and the sun for a camera's view-projection (the dome stays centred on the
    // eye: only the rotation of the view reaches it). Leaves blending off and the depth mask as
    // it found it off.
    void draw(const glm::mat4& viewProjection, const Sky& sky, const glm::vec3& ground);
    void release();

  private:
    struct SunUniforms {
        int viewProjection, direction, axisU, axisV, color, shape;
    };
    void recolour(const Sky& sky, const glm::vec3& ground);
    void drawSun(const glm::mat4& viewProjection, const Sky& sky);
    // The sky's backdrop over the dome and the sun, uploaded when the sky brings a new one.
    void drawBackdrop(const Sky& sky);

    ShaderProgram domeShader;
    ShaderProgram sunShader;
    int domeViewProjection = -1;
    SunUniforms sun{};
    unsigned domeArray = 0;
    unsigned domeBuffer = 0;
    unsigned domeIndices = 0;
    unsigned sunArray = 0;
    unsigned sunBuffer = 0;
    int indexCount = 0;
    unsigned backdropArray = 0;
    unsigned backdropBuffer = 0;
    int backdropCount = 0;
    // Held, so that a new backdrop is never taken for the one in the buffer.
    std::shared_ptr<const SkyBackdrop> shownBackdrop;
    // The colours in the buffer now, so a frame under the same sky uploads nothing.
    bool coloured = false;
    glm::vec3 shownZenith{0.0f}, shownHorizon{0.0f}, shownGround{0.0f};
    bool started = false;
};

} // namespace rr
