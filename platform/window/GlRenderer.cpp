#include "platform/window/GlRenderer.h"

#include "platform/render/CameraView.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/window/Shaders.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string_view>

namespace rr {

namespace {
// What a renderer without a material looks like: plain light grey.
const Material& fallbackMaterial() {
    static const Material plain = [] {
        Material m;
        m.color = {0.8f, 0.8f, 0.8f, 1.0f};
        return m;
    }();
    return plain;
}

// Lifts a shadow patch off its surface, so the depth test never lets the surface win.
constexpr float shadowLift = 0.02f;

void setVec3(int location, const glm::vec3& v) {
    glUniform3f(location, v.x, v.y, v.z);
}

// The fog's reach this frame: the scene's range scaled by the quality; none when off.
glm::vec2 fogRangeFor(const SceneSnapshot::Look& look, float scale) {
    if (!look.fog || !(look.fogEnd > look.fogStart))
        return glm::vec2(0.0f);
    return glm::vec2(look.fogStart, look.fogEnd) * scale;
}

// The shaders' form of a fog range: its start and one over its depth, (0, 0) when off, so a
// pixel's fog is one multiply and no test or divide.
glm::vec2 fogUniform(const glm::vec2& range) {
    if (!(range.y > range.x))
        return glm::vec2(0.0f);
    return {range.x, 1.0f / (range.y - range.x)};
}

// The plain programs have no texture uniforms, the vertex-lit ones none of the light's in their
// pixels: their locations are -1, which GL ignores.
GlRenderer::MeshUniforms uniformsOf(const ShaderProgram& m) {
    return {
        m.location("uModel"),        m.location("uNormalMatrix"),  m.location("uViewProjection"),
        m.location("uTextureScale"), m.location("uTextureOffset"), m.location("uTexture"),
        m.location("uColor"),        m.location("uSpecular"),      m.location("uUnlit"),
        m.location("uToLight"),      m.location("uLightColor"),    m.location("uAmbient"),
        m.location("uEye"),          m.location("uFogColor"),      m.location("uFog")};
}

struct MeshProgramSource {
    const char* name;
    std::string_view vertex;
    std::string_view fragment;
};

// Looked up when a program is built, not copied at start-up: some of the sources are strings
// made at start-up in another file.
MeshProgramSource sourceOf(GlRenderer::MeshProgram kind) {
    using P = GlRenderer::MeshProgram;
    switch (kind) {
    case P::Textured:
        return {"textured mesh", Shaders::texturedMeshVertex, Shaders::texturedMeshFragment};
    case P::VertexLit:
        return {"vertex-lit mesh", Shaders::vertexLitMeshVertex, Shaders::vertexLitMeshFragment};
    case P::PlainVertexLit:
        return {"plain vertex-lit mesh", Shaders::plainVertexLitMeshVertex,
                Shaders::plainVertexLitMeshFragment};
    case P::Plain:
        break;
    }
    return {"mesh", Shaders::meshVertex, Shaders::meshFragment};
}

std::size_t slotOf(GlRenderer::MeshProgram kind) {
    return static_cast<std::size_t>(kind);
}
} // namespace

GlRenderer::~GlRenderer() = default;

bool GlRenderer::start(ShaderProgram::Dialect dialect) {
    stop();
    shaderDialect = dialect;
    // Only the plain mesh program now: every picture draws with it, and it proves the driver
    // takes our shaders. The others wait for their first use or finishStart(), so the first
    // picture does not wait for programs it does not draw with.
    if (!meshProgramReady(MeshProgram::Plain)) {
        stop();
        return false;
    }
    // Drawing straight into the window needs its depth buffer; without a usable one, every
    // picture goes through the offscreen target, which has its own.
    GLint depthBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                          GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    windowDepth = depthBits >= 16;
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &quadVertexArray);
    glGenBuffers(1, &quadBuffer);
    glBindVertexArray(quadVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    started = true;
    return true;
}

bool GlRenderer::finishStart(const GraphicsQuality::Profile& quality) {
    if (!started)
        return false;
    // One piece a call: a program costs software GL several milliseconds to compile and link,
    // and the frames after the first should not wait for all of them at once.
    bool more = true;
    if (!dome.ready() && !skyFailed)
        skyReady();
    else if (auto kind = unbuiltMeshProgram())
        meshProgramReady(*kind);
    else if (!texturesUploaded)
        texturesReady();
    else if (!blobShader.ready() && !blobFailed)
        blobReady();
    else if (!pictureShader.ready() && !pictureFailed)
        pictureReady();
    else if (!warmedUp)
        warmUp(quality);
    else
        more = false;
    resetState();
    return more;
}

bool GlRenderer::meshProgramReady(MeshProgram kind) {
    const std::size_t i = slotOf(kind);
    if (!meshShaders[i].ready() && !meshFailed[i]) {
        const MeshProgramSource source = sourceOf(kind);
        meshFailed[i] =
            !meshShaders[i].build(source.name, source.vertex, source.fragment, shaderDialect);
        meshUniforms[i] = uniformsOf(meshShaders[i]);
    }
    return meshShaders[i].ready();
}

std::optional<GlRenderer::MeshProgram> GlRenderer::unbuiltMeshProgram() const {
    for (std::size_t i = 0; i < meshProgramCount; ++i)
        if (!meshShaders[i].ready() && !meshFailed[i])
            return static_cast<MeshProgram>(i);
    return std::nullopt;
}

// Software GL compiles a program's machine code for each set of draw states (depth, blending,
// the framebuffer's formats, the texture's sampling) on the first draw with them: tens of
// milliseconds, which would otherwise land on some frame of play, such as the one where the
// showroom's first car appears. Each draw here has a zero model matrix, so no pixel changes.
void GlRenderer::warmUp(const GraphicsQuality::Profile& quality) {
    warmedUp = true;
    if (lastFrameWidth <= 0 || lastFrameHeight <= 0)
        return;
    const float scale = std::clamp(quality.renderScale, 0.1f, 1.0f);
    const auto width = static_cast<int>(std::lround(static_cast<float>(lastFrameWidth) * scale));
    const auto height = static_cast<int>(std::lround(static_cast<float>(lastFrameHeight) * scale));
    const bool offscreen = !windowDepth || width != lastFrameWidth || height != lastFrameHeight;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (offscreen && !target.bind(width, height))
        return;
    const auto speck = std::make_shared<const Mesh>(Mesh::plane(1.0f, 1.0f));
    const unsigned array = meshes.vertexArrayFor(speck);
    if (array) {
        glBindVertexArray(array);
        for (std::size_t i = 0; i < meshProgramCount; ++i) {
            const auto kind = static_cast<MeshProgram>(i);
            if (!meshProgramReady(kind))
                continue;
            if (!textured(kind)) {
                warmMeshProgram(kind, ProceduralTexture::None);
                continue;
            }
            // A smooth and a sharp-edged texture: each way of sampling is code of its own.
            warmMeshProgram(kind, ProceduralTexture::Checker);
            warmMeshProgram(kind, ProceduralTexture::Windows);
        }
    }
    if (skyReady()) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        dome.draw(glm::mat4(0.0f), Sky{}, glm::vec3(0.0f));
    }
    if (blobReady()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_POLYGON_OFFSET_FILL);
        blobShader.use();
        glUniformMatrix4fv(blob.viewProjection, 1, GL_FALSE, glm::value_ptr(glm::mat4(0.0f)));
        glBindVertexArray(quadVertexArray);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The stretch into the window, scissored to nothing: its quad always covers the frame.
    if (offscreen && pictureReady()) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 0, 0);
        pictureShader.use();
        glUniform1i(pictureLocation, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, target.picture());
        glBindVertexArray(quadVertexArray);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
}

// The opaque pass's states, then the see-through pass's.
void GlRenderer::warmMeshProgram(MeshProgram kind, ProceduralTexture texture) {
    const ViewState nowhere{glm::mat4(0.0f), glm::vec3(0.0f), glm::vec2(0.0f)};
    const MeshUniforms& mesh = useMeshProgram(kind, nowhere);
    Material look;
    look.texture = texture;
    setMaterial(mesh, &look, kind);
    glUniformMatrix4fv(mesh.model, 1, GL_FALSE, glm::value_ptr(glm::mat4(0.0f)));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    for (const bool blended : {false, true}) {
        if (blended) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        glDepthMask(blended ? GL_FALSE : GL_TRUE);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void GlRenderer::texturesReady() {
    if (!texturesUploaded) {
        textures.upload();
        texturesUploaded = true;
    }
}

bool GlRenderer::skyReady() {
    if (!dome.ready() && !skyFailed)
        skyFailed = !dome.start(shaderDialect);
    return dome.ready();
}

bool GlRenderer::blobReady() {
    if (!blobShader.ready() && !blobFailed) {
        blobFailed =
            !blobShader.build("shadow", Shaders::blobVertex, Shaders::blobFragment, shaderDialect);
        const ShaderProgram& b = blobShader;
        blob = {b.location("uViewProjection"),
                b.location("uCentre"),
                b.location("uAxisU"),
                b.location("uAxisV"),
                b.location("uStrength"),
                b.location("uEye"),
                b.location("uFog")};
    }
    return blobShader.ready();
}

bool GlRenderer::pictureReady() {
    if (!pictureShader.ready() && !pictureFailed) {
        pictureFailed = !pictureShader.build("picture", Shaders::pictureVertex,
                                             Shaders::pictureFragment, shaderDialect);
        pictureLocation = pictureShader.location("uPicture");
    }
    return pictureShader.ready();
}

void GlRenderer::stop() {
    for (ShaderProgram& program : meshShaders)
        program.release();
    meshFailed = {};
    dome.release();
    blobShader.release();
    pictureShader.release();
    textures.release();
    meshes.release();
    target.release();
    if (quadVertexArray)
        glDeleteVertexArrays(1, &quadVertexArray);
    if (quadBuffer)
        glDeleteBuffers(1, &quadBuffer);
    quadVertexArray = quadBuffer = 0;
    texturesUploaded = skyFailed = blobFailed = false;
    pictureFailed = warmedUp = false;
    started = false;
    picture = false;
}

bool GlRenderer::prepare(const Runtime& runtime, int frameWidth, int frameHeight,
                         const GraphicsQuality::Profile& quality) {
    counts = {};
    picture = false;
    lastFrameWidth = frameWidth;
    lastFrameHeight = frameHeight;
    if (!started || frameWidth <= 0 || frameHeight <= 0)
        return false;
    const SceneSnapshot& scene = collector.collect(runtime);
    if (scene.cameras.empty())
        return false;
    blobs.clear();
    if (quality.shadows)
        blobs = BlobShadows::place(scene);
    fogRange = fogRangeFor(scene.look, std::max(quality.fogDistance, 0.01f));
    const float scale = std::clamp(quality.renderScale, 0.1f, 1.0f);
    const auto width = static_cast<int>(std::lround(static_cast<float>(frameWidth) * scale));
    const auto height = static_cast<int>(std::lround(static_cast<float>(frameHeight) * scale));
    scaled = !windowDepth || width != frameWidth || height != frameHeight;
    if (scaled) {
        // Fewer pixels drawn now, stretched into the frame when presented.
        if (!target.bind(width, height))
            return false;
        drawCameras({0, 0, target.width(), target.height()}, true);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        target.release();
        counts.pictureWidth = frameWidth;
        counts.pictureHeight = frameHeight;
    }
    meshes.sweep();
    picture = true;
    return true;
}

bool GlRenderer::coversFrame(int frameWidth, int frameHeight) const {
    return picture && (scaled || viewsCover(frameWidth, frameHeight));
}

void GlRenderer::present(const CameraView::PixelRect& frame) {
    if (!picture)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The window has cleared the frame's colour unless the picture covers all of it: black
    // where no camera draws.
    if (scaled)
        stretchPicture(frame);
    else
        drawCameras(frame, false);
}

void GlRenderer::stretchPicture(const CameraView::PixelRect& frame) {
    if (!pictureReady())
        return;
    glViewport(frame.x, frame.y, frame.width, frame.height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    pictureShader.use();
    glUniform1i(pictureLocation, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target.picture());
    glBindVertexArray(quadVertexArray);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    resetState();
}

bool GlRenderer::viewsCover(int width, int height) const {
    for (const SceneSnapshot::View& view : collector.snapshot().cameras) {
        const CameraView::PixelRect r = CameraView::viewportIn(view.viewport, width, height);
        if (r.x <= 0 && r.y <= 0 && r.x + r.width >= width && r.y + r.height >= height)
            return true;
    }
    return false;
}

void GlRenderer::drawCameras(const CameraView::PixelRect& area, bool clear) {
    counts = {};
    counts.pictureWidth = area.width;
    counts.pictureHeight = area.height;
    // Each view clears its own depth, and its sky writes every one of its pixels: the colour
    // needs clearing only where no view reaches. Software GL pays for every byte cleared.
    if (clear && !viewsCover(area.width, area.height)) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(area.x, area.y, area.width, area.height);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    for (const SceneSnapshot::View& view : collector.snapshot().cameras)
        drawView(view, area);
    resetState();
}

void GlRenderer::drawView(const SceneSnapshot::View& view, const CameraView::PixelRect& area) {
    CameraView::PixelRect rect = CameraView::viewportIn(view.viewport, area.width, area.height);
    if (rect.width <= 0 || rect.height <= 0)
        return;
    rect.x += area.x;
    rect.y += area.y;
    ++counts.cameras;
    glViewport(rect.x, rect.y, rect.width, rect.height);
    glScissor(rect.x, rect.y, rect.width, rect.height);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);

    const bool fogOn = fogRange.y > fogRange.x;
    // Past the fog's end everything is the horizon's colour: nothing there needs drawing.
    const float farLimit = fogOn ? fogRange.y : 0.0f;
    const float aspect = static_cast<float>(rect.width) / static_cast<float>(rect.height);
    ViewState state;
    state.eye = view.position;
    state.fogRange = fogRange;
    state.viewProjection = CameraView::projection(view.lens, aspect, farLimit) *
                           CameraView::view(view.position, view.rotation);
    list.build(collector.snapshot(), state.viewProjection, state.eye,
               fogOn ? fogRange.y : std::numeric_limits<float>::max());
    counts.culled += static_cast<int>(list.culled());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view mirrors z (see CameraView): faces towards the camera arrive clockwise.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    drawEntries(list.opaque(), state);
    // The sky after the opaque world, at the far plane: only the pixels nothing covers pay
    // for it.
    drawSky(state, fogOn);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawBlobs(state);
    drawEntries(list.transparent(), state);
    glDepthMask(GL_TRUE);
}

void GlRenderer::drawSky(const ViewState& state, bool fogOn) {
    if (!skyReady())
        return;
    const Sky& s = collector.snapshot().look.sky;
    glDepthMask(GL_FALSE);
    // The land far below the horizon is lost in the fog, which is the horizon's colour, unless
    // the sky has a world far under it to show.
    dome.draw(state.viewProjection, s, fogOn && !s.landBelow ? s.horizon : s.ground);
    ++counts.drawCalls;
    glEnable(GL_CULL_FACE);
}

bool GlRenderer::textured(MeshProgram kind) {
    return kind == MeshProgram::Textured || kind == MeshProgram::VertexLit;
}

GlRenderer::MeshProgram GlRenderer::programFor(const Material* material) {
    const bool wantsTexture = material && material->texture != ProceduralTexture::None;
    if (material && material->vertexLit) {
        const MeshProgram kind =
            wantsTexture ? MeshProgram::VertexLit : MeshProgram::PlainVertexLit;
        if (meshProgramReady(kind))
            return kind;
    }
    if (wantsTexture && meshProgramReady(MeshProgram::Textured))
        return MeshProgram::Textured;
    return MeshProgram::Plain;
}

const GlRenderer::MeshUniforms& GlRenderer::useMeshProgram(MeshProgram kind,
                                                           const ViewState& state) {
    const SceneSnapshot& scene = collector.snapshot();
    if (textured(kind))
        texturesReady();
    const MeshUniforms& mesh = meshUniforms[slotOf(kind)];
    meshShaders[slotOf(kind)].use();
    glUniformMatrix4fv(mesh.viewProjection, 1, GL_FALSE, glm::value_ptr(state.viewProjection));
    setVec3(mesh.eye, state.eye);
    const SceneSnapshot::Sun& sun = scene.sun;
    const glm::vec3 travel = glm::length(sun.direction) > 0.0f ? glm::normalize(sun.direction)
                                                               : glm::vec3(0.0f, -1.0f, 0.0f);
    setVec3(mesh.toLight, -travel);
    setVec3(mesh.lightColor,
            sun.present ? sun.color * std::max(sun.intensity, 0.0f) : glm::vec3(0.0f));
    setVec3(mesh.ambient, scene.look.ambient);
    setVec3(mesh.fogColor, scene.look.sky.horizon);
    const glm::vec2 fog = fogUniform(state.fogRange);
    glUniform2f(mesh.fog, fog.x, fog.y);
    glUniform1i(mesh.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    return mesh;
}

void GlRenderer::setMaterial(const MeshUniforms& mesh, const Material* material, MeshProgram kind) {
    const Material& m = material ? *material : fallbackMaterial();
    glUniform4f(mesh.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform2f(mesh.textureScale, m.textureScale.x, m.textureScale.y);
    glUniform2f(mesh.textureOffset, m.textureOffset.x, m.textureOffset.y);
    // The highlight tightens as the surface gets shinier; its exponent is over ln 2 for the
    // shader's exp2.
    const float power = 8.0f + (96.0f - 8.0f) * std::clamp(m.shininess, 0.0f, 1.0f);
    glUniform2f(mesh.specular, power / std::log(2.0f), m.shininess * 0.6f);
    glUniform1f(mesh.unlit, m.unlit ? 1.0f : 0.0f);
    // A textured program always reads its texture: without one, the white pixel.
    if (textured(kind))
        glBindTexture(GL_TEXTURE_2D, textures.texture(m.texture));
}

void GlRenderer::drawEntries(const std::vector<DrawList::Entry>& entries, const ViewState& state) {
    if (entries.empty())
        return;
    const SceneSnapshot& scene = collector.snapshot();
    unsigned boundArray = 0;
    std::size_t itemSet = std::numeric_limits<std::size_t>::max();
    const Material* materialSet = nullptr;
    bool anyMaterialSet = false;
    const MeshUniforms* mesh = nullptr;
    MeshProgram programSet = MeshProgram::Plain;
    for (const DrawList::Entry& e : entries) {
        const SceneSnapshot::Item& item = scene.items[e.item];
        const unsigned array = meshes.vertexArrayFor(item.mesh);
        if (!array)
            continue;
        if (array != boundArray) {
            glBindVertexArray(array);
            boundArray = array;
        }
        // The opaque list comes sorted by texture, plain first: few switches. Without the
        // textured programs, a textured surface shows its plain colour.
        const MeshProgram kind = programFor(e.material);
        if (!mesh || kind != programSet) {
            mesh = &useMeshProgram(kind, state);
            programSet = kind;
            // Each program keeps its own uniforms.
            itemSet = std::numeric_limits<std::size_t>::max();
            anyMaterialSet = false;
        }
        if (e.item != itemSet) {
            glUniformMatrix4fv(mesh->model, 1, GL_FALSE, glm::value_ptr(item.model));
            glUniformMatrix3fv(mesh->normalMatrix, 1, GL_FALSE, glm::value_ptr(item.normalMatrix));
            itemSet = e.item;
        }
        if (!anyMaterialSet || e.material != materialSet) {
            setMaterial(*mesh, e.material, kind);
            materialSet = e.material;
            anyMaterialSet = true;
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(e.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(e.firstIndex) *
                                                     sizeof(std::uint32_t)));
        ++counts.drawCalls;
    }
}

void GlRenderer::drawBlobs(const ViewState& state) {
    if (blobs.empty() || !blobReady())
        return;
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    blobShader.use();
    glUniformMatrix4fv(blob.viewProjection, 1, GL_FALSE, glm::value_ptr(state.viewProjection));
    setVec3(blob.eye, state.eye);
    const glm::vec2 fog = fogUniform(state.fogRange);
    glUniform2f(blob.fog, fog.x, fog.y);
    glBindVertexArray(quadVertexArray);
    for (const BlobShadows::Blob& b : blobs) {
        setVec3(blob.centre, b.centre + b.normal * shadowLift);
        setVec3(blob.axisU, b.axisU);
        setVec3(blob.axisV, b.axisV);
        glUniform1f(blob.strength, b.strength);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++counts.drawCalls;
        ++counts.shadows;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
}

// Leaves GL as the widget pass expects to find it.
void GlRenderer::resetState() const {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    glUseProgram(0);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace rr
