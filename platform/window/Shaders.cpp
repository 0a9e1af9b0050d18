#include "platform/window/Shaders.h"

namespace rr {

const std::string_view Shaders::meshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;

uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec2 uTextureScale;
uniform vec2 uTextureOffset;

#ifdef VERTEX_LIT
uniform vec2 uSpecular;
uniform float uUnlit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec2 uFog;

// The light on the surface (rgb) and the fog (a), and the highlight added over the colour.
out vec4 vLight;
out vec3 vHighlight;
#else
out vec3 vWorld;
out vec3 vNormal;
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
#ifdef VERTEX_LIT
    // The per-pixel program's lighting and fog, worked out at the corners.
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec3 toEye = uEye - world.xyz;
    float dist = length(toEye);
    toEye /= max(dist, 0.0001);
    float facing = dot(n, uToLight);
    vec3 halfway = normalize(uToLight + toEye);
    float highlight = exp2((max(dot(n, halfway), 0.0) - 1.0) * uSpecular.x);
    float specular = facing > 0.0 ? highlight * uSpecular.y : 0.0;
    vec3 light = uAmbient + uLightColor * max(facing, 0.0);
    vLight.rgb = mix(light, vec3(1.0), uUnlit);
    vLight.a = clamp((dist - uFog.x) * uFog.y, 0.0, 1.0);
    vHighlight = uLightColor * specular * (1.0 - uUnlit);
#else
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
#endif
#ifdef TEXTURED
    vUv = aUv * uTextureScale + uTextureOffset;
#endif
    gl_Position = uViewProjection * world;
}
)";

// Lambert with a small Blinn-Phong highlight, then linear fog towards the sky's horizon. Most
// surfaces are plain colour: they get a program without the texture, since software GL pays for
// a texture read (its level of detail, four texels and their blend) on every pixel, even of a
// 1 x 1 white one.
const std::string_view Shaders::meshFragment = R"(
#ifdef VERTEX_LIT
in vec4 vLight;
in vec3 vHighlight;
#else
in vec3 vWorld;
in vec3 vNormal;
#endif
#ifdef TEXTURED
in vec2 vUv;

uniform sampler2D uTexture;
#endif
uniform vec4 uColor;
uniform vec3 uFogColor;
#ifndef VERTEX_LIT
// The highlight's exponent (already over ln 2) and its strength, worked out once per material
// rather than for every pixel.
uniform vec2 uSpecular;
uniform float uUnlit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
// Where the fog starts and one over its depth; (0, 0) without fog.
uniform vec2 uFog;
#endif

out vec4 fragColor;

void main() {
#ifdef TEXTURED
    vec4 base = uColor * texture(uTexture, vUv);
#else
    vec4 base = uColor;
#endif
#ifdef VERTEX_LIT
    vec3 rgb = base.rgb * vLight.rgb + vHighlight;
    fragColor = vec4(mix(rgb, uFogColor, vLight.a), base.a);
#else
    vec3 n = normalize(vNormal);
    vec3 toEye = uEye - vWorld;
    float dist = length(toEye);
    toEye /= max(dist, 0.0001);
    float facing = dot(n, uToLight);
    float diffuse = max(facing, 0.0);
    vec3 halfway = normalize(uToLight + toEye);
    // pow(h, power) as exp2((h - 1) * power / ln 2): the same highlight where it shows (h near
    // 1), one instruction fewer per pixel.
    float highlight = exp2((max(dot(n, halfway), 0.0) - 1.0) * uSpecular.x);
    float specular = facing > 0.0 ? highlight * uSpecular.y : 0.0;
    vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse) + uLightColor * specular;
    vec3 rgb = mix(lit, base.rgb, uUnlit);
    float fog = clamp((dist - uFog.x) * uFog.y, 0.0, 1.0);
    fragColor = vec4(mix(rgb, uFogColor, fog), base.a);
#endif
}
)";

const std::string Shaders::texturedMeshVertex = "#define TEXTURED\n" + std::string(meshVertex);
const std::string Shaders::texturedMeshFragment = "#define TEXTURED\n" + std::string(meshFragment);
const std::string Shaders::vertexLitMeshVertex =
    "#define TEXTURED\n#define VERTEX_LIT\n" + std::string(meshVertex);
const std::string Shaders::vertexLitMeshFragment =
    "#define TEXTURED\n#define VERTEX_LIT\n" + std::string(meshFragment);
const std::string Shaders::plainVertexLitMeshVertex =
    "#define VERTEX_LIT\n" + std::string(meshVertex);
const std::string Shaders::plainVertexLitMeshFragment =
    "#define VERTEX_LIT\n" + std::string(meshFragment);

// The dome round the eye: its directions go through the view's rotation alone (w = 0 drops the
// translation) and land on the far plane (z = w), behind everything drawn.
const std::string_view Shaders::skyVertex = R"(
layout(location = 0) in vec3 aDirection;
layout(location = 1) in vec3 aColor;

uniform mat4 uViewProjection;

out vec3 vColor;

void main() {
    vColor = aColor;
    vec4 clip = uViewProjection * vec4(aDirection, 0.0);
    gl_Position = clip.xyww;
}
)";

// The gradient comes in the vertex colours: one interpolated colour a pixel.
const std::string_view Shaders::skyFragment = R"(
in vec3 vColor;

out vec4 fragColor;

void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

// The sun's quad, at the far plane like the dome, across the direction to the sun.
const std::string_view Shaders::sunVertex = R"(
layout(location = 0) in vec2 aCorner;

uniform mat4 uViewProjection;
uniform vec3 uSunDirection;
uniform vec3 uAxisU;
uniform vec3 uAxisV;

out vec2 vCorner;

void main() {
    vCorner = aCorner;
    vec3 dir = uSunDirection + uAxisU * aCorner.x + uAxisV * aCorner.y;
    vec4 clip = uViewProjection * vec4(dir, 0.0);
    gl_Position = clip.xyww;
}
)";

// A soft disc with a glow round it, added onto the sky beneath; nothing at the quad's rim.
const std::string_view Shaders::sunFragment = R"(
in vec2 vCorner;

uniform vec3 uSunColor;
// The disc's rim (outer, inner) in the quad's units, the glow's falloff and its strength.
uniform vec4 uSunShape;

out vec4 fragColor;

void main() {
    float r2 = dot(vCorner, vCorner);
    float r = sqrt(r2);
    float disc = smoothstep(uSunShape.x, uSunShape.y, r);
    float glow = exp2(-r2 * uSunShape.z) * uSunShape.w * (1.0 - smoothstep(0.7, 1.0, r));
    fragColor = vec4(uSunColor * (disc + glow), 1.0);
}
)";

const std::string_view Shaders::blobVertex = R"(
layout(location = 0) in vec2 aCorner;

uniform mat4 uViewProjection;
uniform vec3 uCentre;
uniform vec3 uAxisU;
uniform vec3 uAxisV;

out vec2 vCorner;
out vec3 vWorld;

void main() {
    vCorner = aCorner;
    vWorld = uCentre + uAxisU * aCorner.x + uAxisV * aCorner.y;
    gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
)";

// Dark in the middle, fading to nothing at the rim, and into the fog with distance.
const std::string_view Shaders::blobFragment = R"(
in vec2 vCorner;
in vec3 vWorld;

uniform float uStrength;
uniform vec3 uEye;
uniform vec2 uFog; // as the meshes' fog

out vec4 fragColor;

void main() {
    float rim = 1.0 - smoothstep(0.3, 1.0, length(vCorner));
    float fog = clamp((length(uEye - vWorld) - uFog.x) * uFog.y, 0.0, 1.0);
    fragColor = vec4(0.0, 0.0, 0.0, uStrength * rim * (1.0 - fog));
}
)";

// The offscreen picture stretched over the frame as a quad of two triangles: software GL
// recognises an axis-aligned rectangle and fills it on a faster path than one large triangle.
// (A framebuffer blit does the same, but software GL stretches it pixel by pixel, many times
// slower.)
const std::string_view Shaders::pictureVertex = R"(
layout(location = 0) in vec2 aCorner;

out vec2 vUv;

void main() {
    vUv = aCorner * 0.5 + 0.5;
    gl_Position = vec4(aCorner, 0.0, 1.0);
}
)";

const std::string_view Shaders::pictureFragment = R"(
in vec2 vUv;

uniform sampler2D uPicture;

out vec4 fragColor;

void main() {
    fragColor = vec4(texture(uPicture, vUv).rgb, 1.0);
}
)";

} // namespace rr
