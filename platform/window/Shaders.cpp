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

out vec3 vWorld;
out vec3 vNormal;
#ifdef TEXTURED
out vec2 vUv;
#endif

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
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
in vec3 vWorld;
in vec3 vNormal;
#ifdef TEXTURED
in vec2 vUv;

uniform sampler2D uTexture;
#endif
uniform vec4 uColor;
// The highlight's exponent (already over ln 2) and its strength, worked out once per material
// rather than for every pixel.
uniform vec2 uSpecular;
uniform float uUnlit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
// Where the fog starts and one over its depth; (0, 0) without fog.
uniform vec2 uFog;

out vec4 fragColor;

void main() {
#ifdef TEXTURED
    vec4 base = uColor * texture(uTexture, vUv);
#else
    vec4 base = uColor;
#endif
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
}
)";

const std::string Shaders::texturedMeshVertex = "#define TEXTURED\n" + std::string(meshVertex);
const std::string Shaders::texturedMeshFragment = "#define TEXTURED\n" + std::string(meshFragment);

// One triangle over the whole viewport, its corners from the vertex number (no buffer), at the
// far plane. Each corner carries its view ray, from the camera's inverse view-projection: the
// ray is linear across the screen, so the interpolated one is exact.
const std::string_view Shaders::skyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;

out vec3 vRay;

void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vRay = far.xyz / far.w - uEye;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// A gradient from the horizon up to the zenith and down to the ground, and the sun as a soft
// disc with a glow around it.
const std::string_view Shaders::skyFragment = R"(
in vec3 vRay;

uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunColor;
uniform vec3 uSunDirection;
// The disc's rim as cosines of the angle from the sun (outer, inner), and the glow's falloff.
uniform vec3 uSunShape;

out vec4 fragColor;

void main() {
    vec3 dir = normalize(vRay);
    // Up to the zenith above the horizon, down to the ground below it: one square root and one
    // blend per pixel, whichever side it is on.
    bool above = dir.y >= 0.0;
    float height = sqrt(above ? dir.y : min(-dir.y * 3.0, 1.0));
    vec3 sky = mix(uHorizon, above ? uZenith : uGround, height);
    float toSun = dot(dir, uSunDirection);
    float disc = smoothstep(uSunShape.x, uSunShape.y, toSun);
    float glow = exp2((toSun - 1.0) * uSunShape.z) * 0.35;
    fragColor = vec4(min(sky + uSunColor * (disc + glow), vec3(1.0)), 1.0);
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
