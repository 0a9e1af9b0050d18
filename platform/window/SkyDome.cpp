#include "platform/window/SkyDome.h"

#include "platform/window/Shaders.h"

#include <epoxy/gl.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace rr {

namespace {
// Rings of the dome by elevation (degrees), close together near the horizon where the gradient
// changes fastest (it follows the square root of the height), sparse towards the poles. Below
// the horizon the ground colour is reached a third of the way down.
constexpr std::array<float, 15> ringElevations{-90.0f, -30.0f, -19.5f, -12.0f, -7.0f,
                                               -3.5f,  -1.2f,  0.0f,   1.5f,   4.0f,
                                               9.0f,   17.0f,  30.0f,  50.0f,  90.0f};
constexpr int segments = 24;

// The gradient at a direction, as the per-pixel sky had it.
glm::vec3 gradient(const glm::vec3& dir, const Sky& sky, const glm::vec3& ground) {
    if (dir.y >= 0.0f)
        return glm::mix(sky.horizon, sky.zenith, std::sqrt(dir.y));
    return glm::mix(sky.horizon, ground, std::sqrt(std::min(-dir.y * 3.0f, 1.0f)));
}

// The glow's share of the sun's colour at its centre, as the per-pixel sky had it.
constexpr float glowStrength = 0.35f;
} // namespace

SkyDome::~SkyDome() = default;

std::vector<SkyDome::Vertex> SkyDome::vertices(const Sky& sky, const glm::vec3& ground) {
    std::vector<Vertex> out;
    out.reserve(ringElevations.size() * segments);
    for (float elevation : ringElevations) {
        const float e = glm::radians(elevation);
        for (int s = 0; s < segments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / segments;
            // Exactly up and down at the poles, so the whole ring there is one colour.
            const float flat = std::abs(elevation) == 90.0f ? 0.0f : std::cos(e);
            const glm::vec3 dir{flat * std::cos(a), std::sin(e), flat * std::sin(a)};
            out.push_back({dir, gradient(dir, sky, ground)});
        }
    }
    return out;
}

std::vector<std::uint32_t> SkyDome::indices() {
    std::vector<std::uint32_t> out;
    const auto at = [](std::size_t ring, int s) {
        return static_cast<std::uint32_t>(ring * segments + static_cast<std::size_t>(s % segments));
    };
    for (std::size_t ring = 0; ring + 1 < ringElevations.size(); ++ring)
        for (int s = 0; s < segments; ++s) {
            out.insert(out.end(), {at(ring, s), at(ring + 1, s), at(ring + 1, s + 1)});
            out.insert(out.end(), {at(ring, s), at(ring + 1, s + 1), at(ring, s + 1)});
        }
    return out;
}

float SkyDome::sunReach(float sunSize) {
    // The glow falls off as exp(-1.5 a^2 / size) at an angle a from the sun's centre: at this
    // reach it is under 1% of the sun's colour, and the disc (1.25 sizes) is well inside.
    const float size = std::max(sunSize, 0.001f);
    return std::tan(std::min(std::max(std::sqrt(2.4f * size), size * 1.6f), 1.2f));
}

bool SkyDome::start(ShaderProgram::Dialect dialect) {
    release();
    if (!domeShader.build("sky", Shaders::skyVertex, Shaders::skyFragment, dialect) ||
        !sunShader.build("sun", Shaders::sunVertex, Shaders::sunFragment, dialect)) {
        release();
        return false;
    }
    domeViewProjection = domeShader.location("uViewProjection");
    sun = {sunShader.location("uViewProjection"), sunShader.location("uSunDirection"),
           sunShader.location("uAxisU"),          sunShader.location("uAxisV"),
           sunShader.location("uSunColor"),       sunShader.location("uSunShape")};

    const std::vector<std::uint32_t> triangles = indices();
    indexCount = static_cast<int>(triangles.size());
    glGenVertexArrays(1, &domeArray);
    glGenBuffers(1, &domeBuffer);
    glGenBuffers(1, &domeIndices);
    glBindVertexArray(domeArray);
    glBindBuffer(GL_ARRAY_BUFFER, domeBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(ringElevations.size() * segments * sizeof(Vertex)),
                 nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, domeIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(triangles.size() * sizeof(std::uint32_t)),
                 triangles.data(), GL_STATIC_DRAW);

    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &sunArray);
    glGenBuffers(1, &sunBuffer);
    glBindVertexArray(sunArray);
    glBindBuffer(GL_ARRAY_BUFFER, sunBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    coloured = false;
    started = true;
    return true;
}

void SkyDome::recolour(const Sky& sky, const glm::vec3& ground) {
    if (coloured && sky.zenith == shownZenith && sky.horizon == shownHorizon &&
        ground == shownGround)
        return;
    const std::vector<Vertex> dome = vertices(sky, ground);
    glBindBuffer(GL_ARRAY_BUFFER, domeBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(dome.size() * sizeof(Vertex)),
                    dome.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    shownZenith = sky.zenith;
    shownHorizon = sky.horizon;
    shownGround = ground;
    coloured = true;
}

void SkyDome::draw(const glm::mat4& viewProjection, const Sky& sky, const glm::vec3& ground) {
    if (!started)
        return;
    recolour(sky, ground);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    domeShader.use();
    glUniformMatrix4fv(domeViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glBindVertexArray(domeArray);
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
    drawSun(viewProjection, sky);
    if (sky.backdrop) {
        domeShader.use();
        drawBackdrop(sky);
    }
    glBindVertexArray(0);
}

void SkyDome::drawSun(const glm::mat4& viewProjection, const Sky& sky) {
    if (glm::length(sky.sunDirection) <= 0.0f || sky.sunColor == glm::vec3(0.0f))
        return;
    const glm::vec3 toSun = glm::normalize(sky.sunDirection);
    // Two axes across the sun's direction, scaled to the quad's reach.
    const glm::vec3 side = std::abs(toSun.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const float reach = sunReach(sky.sunSize);
    const glm::vec3 u = glm::normalize(glm::cross(side, toSun)) * reach;
    const glm::vec3 v = glm::normalize(glm::cross(toSun, u)) * reach;
    const float size = std::max(sky.sunSize, 0.001f);
    sunShader.use();
    glUniformMatrix4fv(sun.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(sun.direction, toSun.x, toSun.y, toSun.z);
    glUniform3f(sun.axisU, u.x, u.y, u.z);
    glUniform3f(sun.axisV, v.x, v.y, v.z);
    glUniform3f(sun.color, sky.sunColor.x, sky.sunColor.y, sky.sunColor.z);
    // The disc's rim and the glow's falloff in the quad's own units (the distance from its
    // middle, 1 at the reach, which near the sun is the angle over the reach's): the glow's
    // exp(-1.5 a^2 / size) as one exp2 of the squared distance.
    glUniform4f(sun.shape, std::tan(size * 1.25f) / reach, std::tan(size) / reach,
                1.5f * reach * reach / size / std::log(2.0f), glowStrength);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glBindVertexArray(sunArray);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisable(GL_BLEND);
}

void SkyDome::drawBackdrop(const Sky& sky) {
    if (sky.backdrop != shownBackdrop) {
        const SkyBackdrop& b = *sky.backdrop;
        const std::size_t count = std::min(b.directions.size(), b.colors.size()) / 3 * 3;
        std::vector<Vertex> vertices(count);
        for (std::size_t i = 0; i < count; ++i)
            vertices[i] = {b.directions[i], b.colors[i]};
        if (!backdropArray) {
            glGenVertexArrays(1, &backdropArray);
            glGenBuffers(1, &backdropBuffer);
            glBindVertexArray(backdropArray);
            glBindBuffer(GL_ARRAY_BUFFER, backdropBuffer);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(offsetof(Vertex, color)));
        }
        glBindVertexArray(backdropArray);
        glBindBuffer(GL_ARRAY_BUFFER, backdropBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Vertex)),
                     vertices.empty() ? nullptr : vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        backdropCount = static_cast<int>(count);
        shownBackdrop = sky.backdrop;
    }
    if (backdropCount == 0)
        return;
    // Its shapes come far to near, each seen from outside: a shape's back faces are culled and
    // nearer shapes are drawn over farther ones.
    glEnable(GL_CULL_FACE);
    glBindVertexArray(backdropArray);
    glDrawArrays(GL_TRIANGLES, 0, backdropCount);
    glDisable(GL_CULL_FACE);
}

void SkyDome::release() {
    domeShader.release();
    sunShader.release();
    if (domeArray)
        glDeleteVertexArrays(1, &domeArray);
    if (sunArray)
        glDeleteVertexArrays(1, &sunArray);
    if (backdropArray)
        glDeleteVertexArrays(1, &backdropArray);
    for (unsigned* buffer : {&domeBuffer, &domeIndices, &sunBuffer, &backdropBuffer})
        if (*buffer)
            glDeleteBuffers(1, buffer);
    domeArray = sunArray = domeBuffer = domeIndices = sunBuffer = 0;
    backdropArray = backdropBuffer = 0;
    backdropCount = 0;
    shownBackdrop.reset();
    coloured = false;
    started = false;
}

} // namespace rr
