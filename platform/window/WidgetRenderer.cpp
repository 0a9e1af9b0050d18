/*
 * Draws ImGui's draw data with OpenGL, giving each run of triangles the cheapest way that still
 * looks the same: opaque without blending, solid with blending, or textured. start() builds two
 * shader programs and the buffers; render() sets the GL state, uploads each draw list and draws
 * its commands. For each command, classify() finds every triangle's way and area, batch() joins
 * neighbours without reordering them, and use() changes GL state only where the way changes. The
 * first shape of a frame may become a scissored clear instead. The calls need the GL context that
 * start() ran in to be current.
 */
#include "platform/window/WidgetRenderer.h"

#include "platform/app/Log.h"

#include <epoxy/gl.h>

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rr {

namespace {
// The attribute locations 0, 1 and 2 must match the pointers set in start().
constexpr const char* texturedVertex = R"(
uniform mat4 uProjection;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// On the atlas's white pixel the texel leaves the vertex colour unchanged, which is why the solid
// program can stand in for this one there.
constexpr const char* texturedFragment = R"(
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 outColor;
void main() {
    outColor = vColor * texture(uAtlas, vUv);
}
)";

// No uv to interpolate and no texture to fetch: software GL runs this several times cheaper.
constexpr const char* solidVertex = R"(
uniform mat4 uProjection;
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec4 aColor;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// Serves both Opaque and Solid; whether the alpha written here takes part in blending is decided
// by use().
constexpr const char* solidFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 outColor;
void main() {
    outColor = vColor;
}
)";

// ImGui can be built with 16-bit or 32-bit indices, and the type given to GL has to match.
constexpr GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;

// Half the cross product of two edges, made positive so that winding does not matter: (0,0),
// (10,0), (0,10) gives 50. Positions are taken before framebuffer scaling.
float triangleArea(const ImDrawVert& a, const ImDrawVert& b, const ImDrawVert& c) {
    const float cross =
        (b.pos.x - a.pos.x) * (c.pos.y - a.pos.y) - (c.pos.x - a.pos.x) * (b.pos.y - a.pos.y);
    return std::abs(cross) * 0.5f;
}

// Looks at the vertex alone; a texture could still bring transparency, so classify() asks this
// only for triangles on the white pixel.
bool opaqueColour(const ImDrawVert& v) {
    return (v.col & IM_COL32_A_MASK) == IM_COL32_A_MASK;
}

// The sum of the areas from each triangle on that `way` (or a cheaper one) could draw without
// a break: what a switch down to it would be worth.
std::vector<float> stretchAhead(const std::vector<WidgetRenderer::Way>& ways,
                                const std::vector<float>& areas, WidgetRenderer::Way way) {
    // One extra zero at the end lets the last triangle read i + 1. Going backwards, each sum
    // builds on the next: for Solid, ways Solid, Textured, Opaque with areas 5, 9, 3 give 5, 0, 3,
    // 0. The comparison relies on cheaper ways having lower values.
    std::vector<float> ahead(ways.size() + 1, 0.0f);
    for (std::size_t i = ways.size(); i-- > 0;)
        ahead[i] = ways[i] <= way ? areas[i] + ahead[i + 1] : 0.0f;
    return ahead;
}
} // namespace

WidgetRenderer::~WidgetRenderer() {
    stop();
}

// Can be called again, since it first releases what an earlier start made. If either program fails
// to build, both are released and no buffers are made.
bool WidgetRenderer::start(ShaderProgram::Dialect dialect) {
    stop();
    if (!textured.build("widgets (textured)", texturedVertex, texturedFragment, dialect) ||
        !solid.build("widgets (solid)", solidVertex, solidFragment, dialect)) {
        stop();
        return false;
    }
    // Locations belong to one linked program, so they are fetched anew after each build.
    texturedProjection = textured.location("uProjection");
    texturedAtlas = textured.location("uAtlas");
    solidProjection = solid.location("uProjection");
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    // The vertex array records the index buffer binding and the attribute pointers, so it has to
    // be bound before both. render() then only binds the vertex array to get them back.
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // Normalised, so colour bytes 0 to 255 reach the shader as 0 to 1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    // Unbound first, so that later buffer bindings cannot change what it recorded.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

void WidgetRenderer::stop() {
    textured.release();
    solid.release();
    // The three names are created together, so this one tells for all. Zeroing them afterwards
    // makes a second stop() harmless.
    if (vertexArray) {
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &indexBuffer);
    }
    vertexArray = 0;
    vertexBuffer = 0;
    indexBuffer = 0;
}

// One pass in drawing order, as blended shapes depend on what lies under them. A batch's way is
// never cheaper than what any of its triangles needs. If switchPixels were 100, a Solid batch of
// area 30 meeting a Textured triangle would become Textured, while one of 300 would end there and
// a new batch start.
std::vector<WidgetRenderer::Batch> WidgetRenderer::batch(const std::vector<Way>& ways,
                                                         const std::vector<float>& areas) {
    const std::vector<float> opaqueAhead = stretchAhead(ways, areas, Way::Opaque);
    const std::vector<float> solidAhead = stretchAhead(ways, areas, Way::Solid);
    std::vector<Batch> batches;
    float area = 0.0f; // of the batch being filled
    for (unsigned i = 0; i < ways.size(); ++i) {
        const Way way = ways[i];
        Batch* open = batches.empty() ? nullptr : &batches.back();
        bool fresh = open == nullptr;
        if (open && way > open->way) {
            // A small batch takes the more general way; a large one keeps its cheap way.
            if (area < switchPixels)
                open->way = way;
            else
                fresh = true;
        } else if (open && way < open->way) {
            // Going down to a cheaper way pays only if enough area follows without a break.
            // Otherwise the triangle joins the open batch, whose more general way draws it just
            // the same.
            const float worth = way == Way::Opaque ? opaqueAhead[i] : solidAhead[i];
            fresh = worth >= switchPixels;
        }
        if (fresh) {
            // Starts with a count of 0, because the triangle is counted below like one that joins
            // an open batch.
            batches.push_back({i, 0, way});
            area = 0.0f;
        }
        ++batches.back().triangles;
        area += areas[i];
    }
    return batches;
}

void WidgetRenderer::render(const ImDrawData& data) {
    // Reset before the early return, so a frame that draws nothing reports zeros.
    counts = {};
    // The size in framebuffer pixels, which is zero for a minimised window.
    const int width = static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x);
    const int height = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y);
    if (!started() || width <= 0 || height <= 0 || data.CmdListsCount <= 0)
        return;
    setUp(data, width, height);
    // Set once for the frame, not once per list: only the very first shape can be the backdrop.
    firstShape = true;
    for (int n = 0; n < data.CmdListsCount; ++n)
        drawList(data, *data.CmdLists[n], height);
    // The scissor test also limits glClear, so leaving it on would cut a later clear to the last
    // command's clip.
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void WidgetRenderer::setUp(const ImDrawData& data, int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_SCISSOR_TEST);
    // As ImGui's backend blends: the colour over what is there, the alpha kept for compositors.
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Mirrors the glDisable above; use() trusts this flag instead of asking GL.
    blending = false;
    // Matches no Way, so the first use() binds its program whatever was bound before.
    current = -1;
    const float l = data.DisplayPos.x;
    const float r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y;
    const float b = data.DisplayPos.y + data.DisplaySize.y;
    // Column by column, as GL expects. It maps the left edge to -1, the right to 1, the top to 1
    // and the bottom to -1, which turns ImGui's downward y over. For 800 by 600 at the origin,
    // (400, 0) lands at (0, 1).
    const float ortho[16] = {
        2.0f / (r - l), 0.0f, 0.0f, 0.0f,  0.0f, 2.0f / (t - b),    0.0f,
        0.0f,           0.0f, 0.0f, -1.0f, 0.0f, (r + l) / (l - r), (t + b) / (b - t),
        0.0f,           1.0f};
    std::copy(std::begin(ortho), std::end(ortho), std::begin(projection));
    // A uniform is set on the program in use, so the projection has to be given to each of the
    // two.
    textured.use();
    glUniformMatrix4fv(texturedProjection, 1, GL_FALSE, projection);
    glUniform1i(texturedAtlas, 0);
    solid.use();
    glUniformMatrix4fv(solidProjection, 1, GL_FALSE, projection);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray);
    // ImGui gives its untextured shapes this uv, and classify() and clearedBackdrop() recognise
    // them by it.
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    whiteU = white.x;
    whiteV = white.y;
}

void WidgetRenderer::drawList(const ImDrawData& data, const ImDrawList& list, int height) {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size) * sizeof(ImDrawVert),
                 list.VtxBuffer.Data, GL_STREAM_DRAW);
    // Reaches indexBuffer through the vertex array that setUp() left bound.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.IdxBuffer.Size) * sizeof(ImDrawIdx),
                 list.IdxBuffer.Data, GL_STREAM_DRAW);
    const ImVec2 origin = data.DisplayPos;
    const ImVec2 scale = data.FramebufferScale;
    // Kept for clearedBackdrop(), which needs the same mapping to pixels.
    scaleX = scale.x;
    scaleY = scale.y;
    originX = origin.x;
    originY = origin.y;
    for (const ImDrawCmd& command : list.CmdBuffer) {
        // The reset marker is not a function to call. It only makes the next use() bind its
        // program again.
        if (command.UserCallback) {
            if (command.UserCallback == ImDrawCallback_ResetRenderState)
                current = -1;
            else
                command.UserCallback(&list, &command);
            continue;
        }
        // Clip rectangles hold two corners in ImGui's coordinates; taking off the origin and
        // scaling gives framebuffer pixels.
        const float x0 = (command.ClipRect.x - origin.x) * scale.x;
        const float y0 = (command.ClipRect.y - origin.y) * scale.y;
        const float x1 = (command.ClipRect.z - origin.x) * scale.x;
        const float y1 = (command.ClipRect.w - origin.y) * scale.y;
        // Skipped commands leave firstShape set, so the first one with something to show is still
        // tried as the backdrop.
        if (x1 <= x0 || y1 <= y0 || command.ElemCount == 0)
            continue;
        // GL's rows count from the bottom.
        const Box clip{static_cast<int>(x0), static_cast<int>(static_cast<float>(height) - y1),
                       static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
        // With a framebuffer 600 high, a clip from 0 to 100 below the top starts at row 500.
        glScissor(clip.x, clip.y, clip.width, clip.height);
        glBindTexture(GL_TEXTURE_2D,
                      static_cast<GLuint>(reinterpret_cast<std::intptr_t>(command.TextureId)));
        // The flag drops before the test, so the clear is tried once per frame even if it is
        // refused.
        const bool first = firstShape;
        firstShape = false;
        if (!first || !clearedBackdrop(list, command, clip, height)) {
            drawCommand(list, command);
            continue;
        }
        // A copy without the two triangles the clear replaced; the draw list itself is const.
        ImDrawCmd rest = command;
        rest.IdxOffset += 6;
        rest.ElemCount -= 6;
        // The clear may have narrowed the scissor to the rectangle, so the command's own clip is
        // set again.
        glScissor(clip.x, clip.y, clip.width, clip.height);
        if (rest.ElemCount > 0)
            drawCommand(list, rest);
    }
}

// The command's first two triangles as one opaque rectangle of one colour on whole pixels (as
// ImGui lays a filled rectangle: corners a b c, then a c d), cleared within the clip instead.
// A triangle covers the pixels whose centres it holds, so such a rectangle covers exactly the
// pixels a scissored clear of it fills.
bool WidgetRenderer::clearedBackdrop(const ImDrawList& list, const ImDrawCmd& command,
                                     const Box& clip, int height) {
    if (command.ElemCount < 6 || command.TextureId != ImGui::GetIO().Fonts->TexID)
        return false;
    // Indices count from the command's own vertex offset, not from the start of the list.
    const ImDrawIdx* index = list.IdxBuffer.Data + command.IdxOffset;
    const ImDrawVert* vertices = list.VtxBuffer.Data + command.VtxOffset;
    const ImDrawVert& a = vertices[index[0]];
    const ImDrawVert& b = vertices[index[1]];
    const ImDrawVert& c = vertices[index[2]];
    const ImDrawVert& d = vertices[index[5]];
    // With index 5 as the fourth corner, this makes sure the second triangle shares corners a and
    // c with the first.
    if (index[3] != index[0] || index[4] != index[2])
        return false;
    // One opaque colour on the white pixel means blending would leave exactly that colour, so
    // overwriting gives the same picture.
    for (const ImDrawVert* v : {&a, &b, &c, &d})
        if (v->col != a.col || !opaqueColour(*v) || v->uv.x != whiteU || v->uv.y != whiteV)
            return false;
    // Corners a, b, c, d going round: a and c opposite, b and d opposite.
    const bool round =
        (b.pos.x == a.pos.x && b.pos.y == c.pos.y && d.pos.x == c.pos.x && d.pos.y == a.pos.y) ||
        (b.pos.y == a.pos.y && b.pos.x == c.pos.x && d.pos.y == c.pos.y && d.pos.x == a.pos.x);
    if (!round)
        return false;
    // Corners a and c lie opposite each other, so they hold all four edges, though in either
    // order; hence the min and max below.
    const float px[2] = {(a.pos.x - originX) * scaleX, (c.pos.x - originX) * scaleX};
    const float py[2] = {(a.pos.y - originY) * scaleY, (c.pos.y - originY) * scaleY};
    for (float v : {px[0], px[1], py[0], py[1]})
        if (v != std::floor(v))
            return false;
    const int left = static_cast<int>(std::min(px[0], px[1]));
    const int right = static_cast<int>(std::max(px[0], px[1]));
    // Rows are turned over, so the larger y becomes the bottom: y from 0 to 100 in a height of 600
    // gives rows 500 to 600.
    const int bottom = height - static_cast<int>(std::max(py[0], py[1]));
    const int top = height - static_cast<int>(std::min(py[0], py[1]));
    const int x0 = std::max(left, clip.x), x1 = std::min(right, clip.x + clip.width);
    const int y0 = std::max(bottom, clip.y), y1 = std::min(top, clip.y + clip.height);
    // A rectangle wholly outside the clip would have drawn nothing, so it still counts as done and
    // returns true.
    if (x1 > x0 && y1 > y0) {
        glScissor(x0, y0, x1 - x0, y1 - y0);
        const ImVec4 colour = ImGui::ColorConvertU32ToFloat4(a.col);
        glClearColor(colour.x, colour.y, colour.z, colour.w);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    ++counts.clears;
    return true;
}

void WidgetRenderer::classify(const ImDrawList& list, const ImDrawCmd& command) {
    const unsigned triangles = command.ElemCount / 3;
    // Textured is the starting point because it draws any triangle correctly; the loop only moves
    // to cheaper ways. Both vectors are members, so their storage is reused between commands.
    ways.assign(triangles, Way::Textured);
    areas.assign(triangles, 0.0f);
    // Only the atlas has the white pixel; any other picture is sampled.
    const bool atlas = command.TextureId == ImGui::GetIO().Fonts->TexID;
    const ImDrawIdx* index = list.IdxBuffer.Data + command.IdxOffset;
    const ImDrawVert* vertices = list.VtxBuffer.Data + command.VtxOffset;
    for (unsigned t = 0; t < triangles; ++t) {
        const ImDrawVert& a = vertices[index[t * 3]];
        const ImDrawVert& b = vertices[index[t * 3 + 1]];
        const ImDrawVert& c = vertices[index[t * 3 + 2]];
        // Measured for textured triangles too, since batch() weighs the open batch by its whole
        // area.
        areas[t] = triangleArea(a, b, c);
        const auto white = [&](const ImDrawVert& v) {
            return v.uv.x == whiteU && v.uv.y == whiteV;
        };
        if (!atlas || !white(a) || !white(b) || !white(c))
            continue;
        // A single translucent corner makes the colour blend across the triangle, so all three
        // must be opaque to go without blending.
        ways[t] = opaqueColour(a) && opaqueColour(b) && opaqueColour(c) ? Way::Opaque : Way::Solid;
    }
}

void WidgetRenderer::drawCommand(const ImDrawList& list, const ImDrawCmd& command) {
    classify(list, command);
    for (const Batch& b : batch(ways, areas)) {
        use(b.way);
        // A batch counts triangles from the command's start, while GL wants a position in the
        // whole index buffer.
        const std::size_t first = command.IdxOffset + static_cast<std::size_t>(b.firstTriangle) * 3;
#ifdef __EMSCRIPTEN__
        // OpenGL ES 3.0 has no base vertex. ImGui's OpenGL back end offers vertex offsets only
        // on desktop GL, so here every command's vertices start at the list's first.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.triangles * 3), indexType,
                       reinterpret_cast<void*>(first * sizeof(ImDrawIdx)));
#else
        // GL adds the vertex offset to each index, so 16-bit indices can reach lists of more than
        // 65,536 vertices.
        glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(b.triangles * 3), indexType,
                                 reinterpret_cast<void*>(first * sizeof(ImDrawIdx)),
                                 static_cast<GLint>(command.VtxOffset));
#endif
        ++counts.draws;
        // Counted by the way the batch was drawn, not by what each triangle needed, so an opaque
        // triangle joined to a textured batch counts as textured.
        int& tally = b.way == Way::Opaque  ? counts.opaqueTriangles
                     : b.way == Way::Solid ? counts.solidTriangles
                                           : counts.texturedTriangles;
        tally += static_cast<int>(b.triangles);
    }
}

void WidgetRenderer::use(Way way) {
    const int wanted = static_cast<int>(way);
    if (current == wanted)
        return;
    const bool texturedNow = current == static_cast<int>(Way::Textured);
    // Opaque and Solid share a program, so going between them changes only blending. A negative
    // `current` means the bound program is unknown and has to be bound again.
    if (current < 0 || texturedNow != (way == Way::Textured))
        (way == Way::Textured ? textured : solid).use();
    const bool blend = way != Way::Opaque;
    if (blend != blending) {
        if (blend)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        blending = blend;
    }
    current = wanted;
}

} // namespace rr
