#pragma once

#include <span>

namespace engine::gl {

// One shader program's sources without their version line, so the same text builds for desktop
// OpenGL 3.3 core and for OpenGL ES 3.0.
struct ShaderSource {
    const char* name;
    const char* vertex;
    const char* fragment;
};

inline constexpr const char* kDesktopHeader = "#version 330 core\n";
inline constexpr const char* kEmbeddedHeader = "#version 300 es\n";

std::span<const ShaderSource> shaderSources();
const ShaderSource& shaderSource(const char* name);

// Compiles and links a program for the current context; throws RenderError with the driver's
// log. Returns the program's name.
unsigned buildProgram(const ShaderSource& source, const char* header);

}  // namespace engine::gl
