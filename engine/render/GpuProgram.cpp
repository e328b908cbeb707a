/*
 * Builds a GL program from two shader sources, each with the same header put in front, and owns
 * its id. A compile or link failure is logged under the given name and _id is left unset; id 0
 * means no program to the other methods. Building and destroying both need a current context.
 */
#include "engine/render/GpuProgram.h"

#include <epoxy/gl.h>

#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {
GLuint Compile(GLenum type, const std::string& src, const char* what) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        Log::Error("Shader '{}' does not compile: {}", what, buf);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GpuProgram::GpuProgram(const std::string& header, const char* vertex, const char* fragment, const char* what) {
    GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, what);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment, what);
    // Both stages are compiled before this test, so one run logs the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // An attached shader is only marked here; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
        Log::Error("Shader '{}' does not link: {}", what, buf);
        glDeleteProgram(p);
        return;
    }
    _id = p;
}

GpuProgram::~GpuProgram() {
    if (_id) glDeleteProgram(_id);
}

GpuProgram::GpuProgram(GpuProgram&& o) noexcept : _id(std::exchange(o._id, 0)) {}
// Without the self check, the program being kept would be deleted.
GpuProgram& GpuProgram::operator=(GpuProgram&& o) noexcept {
    if (this != &o) {
        if (_id) glDeleteProgram(_id);
        _id = std::exchange(o._id, 0);
    }
    return *this;
}

// GL ignores uniform writes to location -1, so a failed program or an unused name is harmless to
// set.
int GpuProgram::Uniform(const char* name) const { return _id ? glGetUniformLocation(_id, name) : -1; }

}  // namespace engine
