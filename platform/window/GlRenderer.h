#pragma once

#include "platform/render/BlobShadows.h"
#include "platform/render/CameraView.h"
#include "platform/render/DrawList.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/SceneCollector.h"
#include "platform/window/GpuMeshCache.h"
#include "platform/window/ProceduralTextures.h"
#include "platform/window/SceneTarget.h"
#include "platform/window/ShaderProgram.h"
#include "platform/window/SkyDome.h"

#include <glm/glm.hpp>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace rr {

class Material;
class Runtime;

// Draws the scene's 3D world with OpenGL, behind the widgets: every enabled camera in depth
// order into its viewport of the frame, each with the opaque meshes sorted by material, then
// the sky (a dome with its gradient in the vertex colours, and the sun) wherever they left it
// showing, the blob shadows under the cars, and the see-through meshes farthest first; lit by the
// scene's light and ambient, fogged into the horizon. The quality profile decides the shadows, the
// fog distance and the resolution.
//
// prepare() reads the scene once a frame; present() puts the picture into the window's frame:
// drawn straight into it at full scale, or drawn at a lower resolution into an offscreen picture
// (SceneTarget) and stretched. present() can run again later (a screenshot after the swap) and
// shows the same picture, since the snapshot holds no pointer into the scene.
class GlRenderer {
  public:
    struct Stats {
        int cameras = 0;
        int drawCalls = 0;
        int culled = 0;
        int shadows = 0;
        int pictureWidth = 0; // the 3D picture's size in pixels, before it is stretched
        int pictureHeight = 0;
    };

    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds what every picture needs; false, with a log line, when the driver refuses it.
    // Needs the GL context current, as does everything below.
    bool start(ShaderProgram::Dialect dialect = ShaderProgram::Dialect::Desktop);
    // Builds one of the programs or textures that start() left for later (each is otherwise
    // built when first drawn with), and last has the driver build every program's code for
    // the draw states of the pictures to come; true while some remain. Call once a frame after
    // the first picture is on screen, so that it did not wait for them and no later frame
    // waits for more than one.
    // `quality` is the level the coming pictures draw at, for the draw states they will use.
    bool finishStart(const GraphicsQuality::Profile& quality);
    void stop();
    // Reads the scene for a frame of `frameWidth` x `frameHeight` pixels. False when no camera
    // is on: there is no picture, and the frame keeps its backdrop.
    bool prepare(const Runtime& runtime, int frameWidth, int frameHeight,
                 const GraphicsQuality::Profile& quality);
    // Puts the prepared picture into the default framebuffer's rectangle `frame` (GL pixels),
    // which must have the size prepare() was given and have its colour cleared already, unless
    // coversFrame() says every pixel of it is drawn anyway. The depth buffer needs no clearing:
    // each camera clears its own viewport's.
    void present(const CameraView::PixelRect& frame);
    bool hasPicture() const { return picture; }
    // True when present() writes every pixel of a frame of that size (a stretched picture, or a
    // camera whose viewport spans the frame).
    bool coversFrame(int frameWidth, int frameHeight) const;
    const Stats& stats() const { return counts; }

    // The mesh programs: lit at the pixels in plain colour or textured, and the same lit at
    // the vertices. Plain is built first and always there; the others as they are needed.
    enum class MeshProgram { Plain, Textured, VertexLit, PlainVertexLit };
    static constexpr std::size_t meshProgramCount = 4;
    // Where a mesh program keeps its uniforms.
    struct MeshUniforms {
        int model, normalMatrix, viewProjection, textureScale, textureOffset, texture, color,
            specular, unlit, toLight, lightColor, ambient, eye, fogColor, fog;
    };

  private:
    struct BlobUniforms {
        int viewProjection, centre, axisU, axisV, strength, eye, fog;
    };
    // What every draw of one camera shares.
    struct ViewState {
        glm::mat4 viewProjection{1.0f};
        glm::vec3 eye{0.0f};
        glm::vec2 fogRange{0.0f};
    };

    // Each builds its program (or uploads) on first call; a program the driver refuses is
    // tried once, logged, and its drawing left out.
    bool meshProgramReady(MeshProgram kind);
    // The first mesh program not built or tried yet, if any.
    std::optional<MeshProgram> unbuiltMeshProgram() const;
    static bool textured(MeshProgram kind);
    void texturesReady();
    bool skyReady();
    bool blobReady();
    bool pictureReady();
    // Draws every camera into the rectangle of the bound framebuffer (GL pixels), cleared
    // first unless the caller has cleared it.
    // Draws nothing, once with each program in each set of draw states the pictures use, into
    // the framebuffer they will draw into, so the driver has built its code for them all.
    void warmUp(const GraphicsQuality::Profile& quality);
    void warmMeshProgram(MeshProgram kind, ProceduralTexture texture);
    // Which program draws a material: the one it asks for when that is built, else the
    // nearest built one.
    MeshProgram programFor(const Material* material);
    void drawCameras(const CameraView::PixelRect& area, bool clear);
    // Whether some camera's viewport spans a whole picture of that size.
    bool viewsCover(int width, int height) const;
    void drawView(const SceneSnapshot::View& view, const CameraView::PixelRect& area);
    void stretchPicture(const CameraView::PixelRect& frame);
    void drawSky(const ViewState& state, bool fogOn);
    // Makes a mesh program current, with the camera's uniforms.
    const MeshUniforms& useMeshProgram(MeshProgram kind, const ViewState& state);
    void setMaterial(const MeshUniforms& mesh, const Material* material, MeshProgram kind);
    void drawEntries(const std::vector<DrawList::Entry>& entries, const ViewState& state);
    void drawBlobs(const ViewState& state);
    void resetState() const;

    std::array<ShaderProgram, meshProgramCount> meshShaders;
    std::array<MeshUniforms, meshProgramCount> meshUniforms{};
    std::array<bool, meshProgramCount> meshFailed{};
    ShaderProgram blobShader;
    ShaderProgram pictureShader;
    SkyDome dome;
    BlobUniforms blob{};
    int pictureLocation = -1;
    GpuMeshCache meshes;
    ProceduralTextures textures;
    SceneTarget target;
    SceneCollector collector;
    DrawList list;
    std::vector<BlobShadows::Blob> blobs;
    glm::vec2 fogRange{0.0f};
    bool scaled = false;
    bool windowDepth = true; // the window's framebuffer has a depth buffer to draw with
    unsigned quadVertexArray = 0;
    unsigned quadBuffer = 0;
    ShaderProgram::Dialect shaderDialect = ShaderProgram::Dialect::Desktop;
    bool texturesUploaded = false;
    bool warmedUp = false;
    int lastFrameWidth = 0; // the frame size the last prepare() was given
    int lastFrameHeight = 0;
    bool skyFailed = false;
    bool blobFailed = false;
    bool pictureFailed = false;
    bool started = false;
    bool picture = false;
    Stats counts;
};

} // namespace rr
