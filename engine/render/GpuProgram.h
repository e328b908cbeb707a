#pragma once
#include <string>

namespace engine {

// A linked GLSL program. Compile errors are logged once; `valid()` tells whether it can draw.
class GpuProgram {
public:
    GpuProgram() = default;
    GpuProgram(const std::string& header, const char* vertex, const char* fragment, const char* what);
    ~GpuProgram();
    GpuProgram(GpuProgram&& o) noexcept;
    GpuProgram& operator=(GpuProgram&& o) noexcept;
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;

    bool valid() const { return _id != 0; }
    unsigned id() const { return _id; }
    int Uniform(const char* name) const;

private:
    unsigned _id = 0;
};

}  // namespace engine
