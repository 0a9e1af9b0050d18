/*
 * Moves ImGui's font atlas into a GL texture and records the texture's name as the atlas's id.
 * upload begins with release, so an object holds one texture at most, and it binds the caller's 2D
 * texture again when done. Destruction deletes nothing: release must be called while the context
 * is still current.
 */
#include "platform/window/FontAtlasTexture.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <cstdint>

namespace rr {

bool FontAtlasTexture::upload(ImFontAtlas& atlas) {
    release(&atlas);
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Rows are tightly packed. At GL's default alignment of 4, a row 1021 bytes wide would be read
    // as 1024.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
#ifdef __EMSCRIPTEN__
    // WebGL has no texture swizzle: the page takes the RGBA copy.
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
#else
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
#endif
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture)));
    atlas.ClearTexData();
    // The pixels are already freed here; the pointer is only compared, not followed.
    return pixels != nullptr;
}

void FontAtlasTexture::release(ImFontAtlas* atlas) {
    if (texture)
        glDeleteTextures(1, &texture);
    texture = 0;
    if (atlas)
        atlas->SetTexID(nullptr);
}

} // namespace rr
