/*
 * Checks how widget triangles are grouped into draws, and that the picture they make matches the
 * one from ImGui's own OpenGL backend. The grouping test is plain arithmetic on triangle kinds and
 * areas and needs no window. The picture tests share a fixture that opens a window with a GL 3.3
 * core context, records the same shapes in two ImGui frames, renders one frame through each
 * backend and compares the pixels read back. The renderer's stats then tell whether the matching
 * picture was made the intended way.
 */
#include "platform/window/WidgetRenderer.h"
#include "tests/window/VideoOnce.h"

#include <epoxy/gl.h>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace rr {
namespace {

using Way = WidgetRenderer::Way;

// `ways` and `areas` run in parallel with one entry per triangle, so they need the same length.
// Each expected batch reads as first triangle, triangle count, way: {1, 2, Textured} covers
// triangles 1 and 2.
struct BatchCase {
    const char* what;
    std::vector<Way> ways;
    std::vector<float> areas;
    std::vector<WidgetRenderer::Batch> expected;
};

TEST(WidgetRendererBatches, CheapWaysOnlyWhereTheyPayForTheirDraw) {
    // Twice the threshold, so one such triangle is worth its own draw. A third of it is about 0.67
    // of switchPixels: too little alone, but three of them add up to 2.0 and pay for a switch
    // together.
    constexpr float big = WidgetRenderer::switchPixels * 2.0f;
    // Has to stay well below switchPixels, or the cases that expect small pieces to join their
    // neighbour's batch would test nothing.
    constexpr float small = 10.0f;
    const std::vector<BatchCase> cases = {
        {"one panel", {Way::Opaque, Way::Opaque}, {big, big}, {{0, 2, Way::Opaque}}},
        {"a caption between two panels",
         {Way::Opaque, Way::Textured, Way::Textured, Way::Opaque},
         {big, small, small, big},
         {{0, 1, Way::Opaque}, {1, 2, Way::Textured}, {3, 1, Way::Opaque}}},
        {"a small box beside text keeps the text's way",
         {Way::Textured, Way::Opaque, Way::Textured},
         {small, small, small},
         {{0, 3, Way::Textured}}},
        {"a small box before text takes the text's way",
         {Way::Opaque, Way::Solid, Way::Textured},
         {small, small, small},
         {{0, 3, Way::Textured}}},
        {"small pieces adding up to a panel are worth their own draw",
         {Way::Textured, Way::Opaque, Way::Opaque, Way::Opaque},
         {small, big / 3.0f, big / 3.0f, big / 3.0f},
         {{0, 1, Way::Textured}, {1, 3, Way::Opaque}}},
        {"a see-through card over a panel blends only itself",
         {Way::Opaque, Way::Solid, Way::Opaque},
         {big, big, small},
         {{0, 1, Way::Opaque}, {1, 2, Way::Solid}}},
        {"nothing to draw", {}, {}, {}},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<WidgetRenderer::Batch> got = WidgetRenderer::batch(c.ways, c.areas);
        // Fatal on purpose: the loop indexes `expected` by the positions in `got`, so a longer
        // result would read past its end.
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].firstTriangle, c.expected[i].firstTriangle) << "batch " << i;
            EXPECT_EQ(got[i].triangles, c.expected[i].triangles) << "batch " << i;
            EXPECT_EQ(got[i].way, c.expected[i].way) << "batch " << i;
        }
    }
}

// The same draw data drawn by ImGui's own GL backend and by the renderer, into one GL context.
class WidgetRendererPicture : public testing::Test {
  protected:
    // The window, ImGui's display size, the viewport and the read-back all use this size. The
    // backdrop cases spell it out as 320 by 200, so change them together.
    static constexpr int width = 320;
    static constexpr int height = 200;

    void SetUp() override {
        // A skip ends SetUp here, but googletest still calls TearDown, which then finds no window,
        // no GL context and no ImGui context.
        if (const std::string failure = testing_support::startVideoOnce(); !failure.empty())
            GTEST_SKIP() << failure;
        // SDL reads these attributes when the window and its context are created, so they have to
        // be set first.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window = SDL_CreateWindow("widgets", 0, 0, width, height, SDL_WINDOW_OPENGL);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        context = SDL_GL_CreateContext(window);
        ASSERT_NE(context, nullptr) << SDL_GetError();
        SDL_GL_MakeCurrent(window, context);
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // Without a settings file, no saved layout can leak from one run into the next.
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(width, height);
        // No platform backend feeds ImGui here, so the display size and a time step above zero are
        // set by hand; NewFrame asserts on a zero step after the first frame.
        io.DeltaTime = 1.0f / 60.0f;
        ASSERT_TRUE(ImGui_ImplOpenGL3_Init("#version 330 core"));
        // ImGui's backend normally makes its shaders and buffers in its own NewFrame, which draw()
        // never calls, so they are made here.
        ASSERT_TRUE(ImGui_ImplOpenGL3_CreateDeviceObjects());
        ASSERT_TRUE(renderer.start());
    }
    // Undoes SetUp in reverse, with GL objects released while their context still exists. Every
    // step after the renderer's checks that its object is there, because SetUp may have stopped
    // halfway.
    void TearDown() override {
        renderer.stop();
        if (ImGui::GetCurrentContext()) {
            // Set by the backend's Init. Shutdown asserts when there is no backend to shut down.
            if (ImGui::GetIO().BackendRendererUserData)
                ImGui_ImplOpenGL3_Shutdown();
            ImGui::DestroyContext();
        }
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
    }

    // What the window shows after `paint` filled a frame's draw list over a striped backdrop.
    std::vector<unsigned char> draw(const std::function<void(ImDrawList&)>& paint, bool own) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        // glClear obeys the scissor box, so one left enabled by an earlier frame would keep old
        // pixels outside it.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.2f, 0.5f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui::NewFrame();
        // The foreground list needs no ImGui window and takes coordinates straight in display
        // pixels.
        paint(*ImGui::GetForegroundDrawList());
        ImGui::Render();
        if (own)
            renderer.render(*ImGui::GetDrawData());
        else
            ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        // Four bytes a pixel, 320 * 200 * 4 = 256000. GL returns the rows bottom first, which does
        // not matter while both pictures are read the same way.
        std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    WidgetRenderer renderer;
};

// Every kind of thing the widgets draw, overlapping, so any change of order or of blending shows.
void paintWidgets(ImDrawList& list) {
    list.AddRectFilledMultiColor(ImVec2(0, 0), ImVec2(320, 60), IM_COL32(255, 0, 0, 255),
                                 IM_COL32(0, 0, 255, 255), IM_COL32(0, 255, 0, 255),
                                 IM_COL32(255, 255, 0, 255));
    list.AddRectFilled(ImVec2(10, 40), ImVec2(300, 180), IM_COL32(30, 35, 50, 255));
    list.AddRectFilled(ImVec2(40, 20), ImVec2(200, 120), IM_COL32(200, 120, 40, 160), 12.0f);
    list.AddText(ImVec2(50, 60), IM_COL32(255, 255, 255, 255), "Ramp Rush 1234");
    list.AddRectFilled(ImVec2(60, 62), ImVec2(64, 66), IM_COL32(0, 255, 255, 255));
    // An opaque panel over half the text hides it.
    list.AddRectFilled(ImVec2(100, 55), ImVec2(260, 150), IM_COL32(90, 90, 200, 255), 6.0f);
    list.AddCircleFilled(ImVec2(250, 100), 30.0f, IM_COL32(255, 255, 255, 255));
    list.AddCircle(ImVec2(250, 100), 30.0f, IM_COL32(0, 0, 0, 200), 0, 2.0f);
    // Cuts the frame-sized rectangle that follows down to 100 by 40 pixels, and the caption after
    // it to the same box. Ignoring the clip would cover nearly everything drawn before.
    list.PushClipRect(ImVec2(120, 130), ImVec2(220, 170));
    list.AddRectFilled(ImVec2(0, 0), ImVec2(320, 200), IM_COL32(250, 250, 250, 255));
    list.AddText(ImVec2(125, 140), IM_COL32(0, 0, 0, 255), "clipped text clipped");
    list.PopClipRect();
    list.AddLine(ImVec2(0, 190), ImVec2(320, 195), IM_COL32(255, 0, 255, 255), 1.0f);
}

TEST_F(WidgetRendererPicture, DrawsWhatImGuisOwnBackendDraws) {
    const std::vector<unsigned char> theirs = draw(paintWidgets, false);
    const std::vector<unsigned char> ours = draw(paintWidgets, true);
    ASSERT_EQ(theirs.size(), ours.size());
    int worst = 0;
    int differing = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        if (i % 4 == 3)
            continue; // the window's alpha is not shown
        const int d = std::abs(int(ours[i]) - int(theirs[i]));
        worst = std::max(worst, d);
        // Counts the channels that differ at all, for the failure message only; the verdict rests
        // on the worst difference.
        differing += d > 0;
    }
    // One step of 255 leaves room for rounding, while a wrong order or blend shows up as a far
    // larger difference.
    EXPECT_LE(worst, 1) << differing << " channels differ";
    const WidgetRenderer::Stats& stats = renderer.stats();
    // A matching picture alone could come from drawing everything one way, so each of the three
    // ways must have been used.
    EXPECT_GT(stats.opaqueTriangles, 0);
    EXPECT_GT(stats.solidTriangles, 0);
    EXPECT_GT(stats.texturedTriangles, 0);
    // The panels and their captions in a handful of draws, not one per shape.
    EXPECT_LE(stats.draws, 12);
}

// A screen's backdrop, its first shape, is filled by a clear when that gives the same pixels:
// one opaque colour over whole pixels. Anything else is drawn, and the picture is the same
// as ImGui's own backend's either way, the widgets over it included.
TEST_F(WidgetRendererPicture, AnOpaqueBackdropIsAClearWithTheSamePicture) {
    struct Case {
        const char* what;
        ImVec2 from, to;
        ImU32 colour;
        float rounding;
        bool clip;
        int clears;
    };
    const ImU32 night = IM_COL32(13, 17, 38, 255);
    // The last number is how many clears the renderer should report. A clip keeps the clear
    // because its edges also fall on whole pixels, and a panel past the frame is simply cut off.
    // An edge at 10.5 covers half a pixel, which a clear cannot do.
    const Case cases[] = {
        {"the whole frame", {0, 0}, {320, 200}, night, 0.0f, false, 1},
        {"a panel", {20, 10}, {300, 190}, night, 0.0f, false, 1},
        {"a panel, clipped", {20, 10}, {300, 190}, night, 0.0f, true, 1},
        {"beyond the frame", {-40, -40}, {400, 300}, night, 0.0f, false, 1},
        {"half pixels", {10.5f, 10}, {300, 190.5f}, night, 0.0f, false, 0},
        {"see-through", {0, 0}, {320, 200}, IM_COL32(13, 17, 38, 200), 0.0f, false, 0},
        {"rounded", {10, 10}, {300, 190}, night, 8.0f, false, 0},
    };
    for (const Case& c : cases) {
        const auto paint = [&](ImDrawList& list) {
            if (c.clip)
                list.PushClipRect(ImVec2(40, 30), ImVec2(250, 170));
            list.AddRectFilled(c.from, c.to, c.colour, c.rounding);
            if (c.clip)
                list.PopClipRect();
            // These shapes hold a square opaque panel on whole pixels too, yet cases with an
            // unsuitable backdrop expect 0 clears: only the first shape qualifies.
            paintWidgets(list);
        };
        const std::vector<unsigned char> theirs = draw(paint, false);
        const std::vector<unsigned char> ours = draw(paint, true);
        ASSERT_EQ(theirs.size(), ours.size());
        int worst = 0;
        for (std::size_t i = 0; i < ours.size(); ++i)
            if (i % 4 != 3)
                worst = std::max(worst, std::abs(int(ours[i]) - int(theirs[i])));
        EXPECT_LE(worst, 1) << c.what;
        // The count belongs to the latest render and does not add up over the cases, so it is
        // compared with 0 or 1 each time.
        EXPECT_EQ(renderer.stats().clears, c.clears) << c.what;
    }
}

} // namespace
} // namespace rr
