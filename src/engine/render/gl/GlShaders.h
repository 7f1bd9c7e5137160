#pragma once

#include <span>
#include <vector>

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
// The dialect of the contexts this build draws in: OpenGL ES 3.0 (WebGL 2) in the browser.
// The version the context must offer, major * 10 + minor, and what it is called.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kContextHeader = kEmbeddedHeader;
inline constexpr int kContextVersion = 30;
inline constexpr const char* kContextName = "OpenGL ES";
#else
inline constexpr const char* kContextHeader = kDesktopHeader;
inline constexpr int kContextVersion = 33;
inline constexpr const char* kContextName = "OpenGL";
#endif

std::span<const ShaderSource> shaderSources();
const ShaderSource& shaderSource(const char* name);

// A choice made when a program is built, as a `#define NAME VALUE` line ahead of its text. The
// software rasteriser runs every branch of a shader for every pixel, whatever a uniform says, so
// surface kinds and patterns are chosen here and each combination is a program of its own:
//   mesh: SURFACE (0 unlit, 1 lit, 2 glass), TEXTURED (0 or 1), PATTERN;
//   liquidSurface: PATTERN.
// PATTERN is a SurfacePattern's number (0: none).
struct ShaderOption {
    const char* name;
    int value;
};
inline constexpr int kPatternCount = 9;

// Every combination of options that `source` is built with (one empty list for a source without
// options).
std::vector<std::vector<ShaderOption>> shaderVariants(const ShaderSource& source);

// Compiles and links a program for the current context; throws RenderError with the driver's
// log. Returns the program's name.
unsigned buildProgram(const ShaderSource& source, const char* header,
                      std::span<const ShaderOption> options = {});

}  // namespace engine::gl
