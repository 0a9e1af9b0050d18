#pragma once

#include <string>
#include <string_view>

namespace rr {

// A linked GLSL program. Sources are bodies without their version line; the line is put in
// for the dialect, so one source serves desktop GL and OpenGL ES.
class ShaderProgram {
  public:
    enum class Dialect { Desktop, Embedded };

    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    static std::string versioned(std::string_view body, Dialect dialect);

    // Compiles and links; false, with one log line carrying the driver's message, when it
    // cannot. Needs the GL context current.
    bool build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
               Dialect dialect = Dialect::Desktop);
    void release();
    bool ready() const { return program != 0; }
    void use() const;
    // -1 for a uniform the program does not have (the driver may drop unused ones).
    int location(const char* uniform) const;

  private:
    unsigned program = 0;
};

} // namespace rr
