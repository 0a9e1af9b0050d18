#pragma once

#include "platform/window/ShaderProgram.h"

#include <cstddef>
#include <vector>

struct ImDrawData;
struct ImDrawList;
struct ImDrawCmd;

namespace rr {

// Draws ImGui's draw data (the widgets) over the frame, cheaper per pixel than ImGui's own GL
// backend under software GL, with the same picture: that backend samples the font atlas and
// blends for every pixel, even for a plain opaque panel. Here each triangle is drawn in the
// cheapest of three ways that gives the same colour:
//
//   opaque: untextured (its uvs are the atlas's white pixel) and alpha 255 everywhere: no
//           texture fetch, no blending (software GL then needs not read the pixels beneath);
//   solid:  untextured but see-through (anti-aliased fringes, tinted cards): blended;
//   textured: text and anything else sampling the atlas: textured and blended.
//
// Triangles keep ImGui's order. A switch between ways costs a draw, so a stretch of small
// triangles is drawn in the way of its neighbours (a more general way draws a cheaper
// triangle exactly the same: the white pixel samples as 1, alpha 255 blends to the colour
// itself); only stretches large enough to pay for the switch get a way of their own.
//
// A screen's backdrop, the frame's first shape when it is one opaque colour over a rectangle on
// whole pixels, is a clear of that rectangle instead: software GL fills it many times faster
// than it shades it, and the first picture of a run compiles no program for it.
//
// The font atlas texture stays with ImGui's GL backend (ImGui_ImplOpenGL3_*FontsTexture), whose
// TextureId every command carries. Needs the GL context current.
class WidgetRenderer {
  public:
    struct Stats {
        int draws = 0;
        int opaqueTriangles = 0;
        int solidTriangles = 0;
        int texturedTriangles = 0;
        int clears = 0; // backdrops filled by a clear
    };

    WidgetRenderer() = default;
    ~WidgetRenderer();
    WidgetRenderer(const WidgetRenderer&) = delete;
    WidgetRenderer& operator=(const WidgetRenderer&) = delete;

    // Builds the shaders and buffers; false, with a log line, when the driver refuses them.
    bool start(ShaderProgram::Dialect dialect = ShaderProgram::Dialect::Desktop);
    void stop();
    bool started() const { return vertexArray != 0; }
    // Draws into the bound framebuffer, whose size is the draw data's display size times its
    // framebuffer scale. Leaves blending, scissoring, the program and the vertex array off.
    void render(const ImDrawData& data);
    const Stats& stats() const { return counts; }

    // The ways, cheapest first: a way draws every triangle of its own and the cheaper ones.
    enum class Way { Opaque = 0, Solid = 1, Textured = 2 };
    // Below this many pixels a stretch of cheaper triangles is not worth a draw of its own:
    // under software GL a draw with a change of shader or blending costs about what a few
    // thousand pixels save by skipping the texture fetch and the blend.
    static constexpr float switchPixels = 4096.0f;
    struct Batch {
        unsigned firstTriangle = 0;
        unsigned triangles = 0;
        Way way = Way::Opaque;
    };
    // How one command's triangles (their ways and pixel areas, in order) are split into draws.
    static std::vector<Batch> batch(const std::vector<Way>& ways, const std::vector<float>& areas);

  private:
    void setUp(const ImDrawData& data, int width, int height);
    void drawList(const ImDrawData& data, const ImDrawList& list, int height);
    struct Box {
        int x = 0, y = 0, width = 0, height = 0; // GL's way: rows from the bottom
    };
    void drawCommand(const ImDrawList& list, const ImDrawCmd& command);
    bool clearedBackdrop(const ImDrawList& list, const ImDrawCmd& command, const Box& clip,
                         int height);
    void classify(const ImDrawList& list, const ImDrawCmd& command);
    void use(Way way);

    ShaderProgram textured;
    ShaderProgram solid;
    int texturedProjection = -1;
    int texturedAtlas = -1;
    int solidProjection = -1;
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    float projection[16] = {};
    int current = -1;       // the way the GL state is in, -1 for none yet this frame
    bool firstShape = true; // nothing drawn yet this frame
    float scaleX = 1.0f, scaleY = 1.0f, originX = 0.0f, originY = 0.0f;
    bool blending = false;
    Stats counts;
    std::vector<Way> ways;
    std::vector<float> areas;
    float whiteU = 0.0f;
    float whiteV = 0.0f;
};

} // namespace rr
