/*
 * Builds a GL program from two GLSL bodies and holds its name. build() puts the header from
 * versioned() before each body, compiles both stages and links them; if a stage fails to compile
 * or the link fails, it logs the driver's text and leaves program at 0, which ready() and
 * location() test. The destructor deletes a program still held, so the context must be current
 * then, or release() must have run before.
 */
#include "platform/window/ShaderProgram.h"

#include "platform/app/Log.h"

#include <epoxy/gl.h>

#include <vector>

namespace rr {

namespace {
std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the terminating zero and is 0 without a log; one zeroed char at least
    // keeps text a valid empty string.
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    std::string line(text.data());
    // One log line: the driver's message may run over several.
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    return line;
}

// Returns 0, which is no valid shader name, on failure, with error filled before the shader is
// deleted.
GLuint compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

ShaderProgram::~ShaderProgram() {
    release();
}

std::string ShaderProgram::versioned(std::string_view body, Dialect dialect) {
    // GLSL wants #version ahead of any other directive, so a body may start with its own #define.
    // ES fragment shaders have no default float precision.
    std::string header = dialect == Dialect::Desktop
                             ? "#version 330 core\n"
                             : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    return header + std::string(body);
}

bool ShaderProgram::build(std::string_view name, std::string_view vertexBody,
                          std::string_view fragmentBody, Dialect dialect) {
    // The old program goes first, so a failed rebuild leaves none to fall back on.
    release();
    std::string error;
    GLuint vertex = compile(GL_VERTEX_SHADER, versioned(vertexBody, dialect), error);
    GLuint fragment =
        vertex ? compile(GL_FRAGMENT_SHADER, versioned(fragmentBody, dialect), error) : 0;
    if (!vertex || !fragment) {
        if (vertex)
            glDeleteShader(vertex);
        Log::error("the ", name, " shader does not compile: ", error);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked for deletion and goes with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::error("the ", name, " shader does not link: ", infoLog(program, true));
        release();
        return false;
    }
    return true;
}

void ShaderProgram::release() {
    if (program)
        glDeleteProgram(program);
    program = 0;
}

void ShaderProgram::use() const {
    glUseProgram(program);
}

int ShaderProgram::location(const char* uniform) const {
    // GL ignores uniform values set at location -1, so callers need not check for it.
    return program ? glGetUniformLocation(program, uniform) : -1;
}

} // namespace rr
