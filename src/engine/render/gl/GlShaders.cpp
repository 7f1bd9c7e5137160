/*
 * Holds the GLSL text of the renderer's programs and turns it into linked OpenGL programs. A
 * caller looks an entry up by name or walks them all, picks the options to build it with, and gets
 * back a program it owns. On the way the options become #define lines, both stages are compiled
 * with those lines in front, and the pair is linked. The source table is constant, so no state is
 * kept between builds, but building needs a current GL context. A failed lookup, compile or link
 * throws RenderError.
 */
#include "engine/render/gl/GlShaders.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/gl/Gl.h"

namespace engine::gl {
namespace {

// The last #else in patternMark draws its mark for every PATTERN value outside 0 to 4. Without
// this check, a pattern added after Rings would still compile and silently look like that last
// mark. Whoever adds one has to give it its own #elif and then move this assertion on.
static_assert(static_cast<int>(SurfacePattern::Rings) + 1 == kPatternCount,
              "a pattern the shaders do not draw");

// Everything here stays within GLSL ES 3.00: explicit attribute and output locations, no
// features past it, and a default float precision (which desktop GLSL accepts and ignores).

// Marks over a surface so that colours that differ only in hue still tell apart: `p` in world
// units, the result how much of the mark covers this pixel (0 to 1), smoothed over a pixel.
// Fragment shaders only (it takes screen derivatives).
// Marks over a surface so that colours that differ only in hue still tell apart: `world` in world
// units, the result how much of the mark covers this pixel (0 to 1), smoothed over a pixel.
// PATTERN picks the mark when the program is built (0: none). Fragment shaders only (it takes
// screen derivatives).
constexpr const char* kPatternLibrary = R"(precision highp float;
#ifndef PATTERN
#define PATTERN 0
#endif
float patternBand(float x, float halfWidth, float aa) {
    return 1.0 - smoothstep(halfWidth - aa, halfWidth + aa, abs(x));
}
// x to the power 2^k by squaring: a handful of multiplications where pow() costs the software
// rasteriser a logarithm and an exponential for every pixel.
float squaredTimes(float x, int k) {
    for (int i = 0; i < k; ++i) x *= x;
    return x;
}
float patternMark(vec2 world) {
#if PATTERN == 0
    return 0.0;
#else
    vec2 p = world / 0.32;
    float aa = max(fwidth(p.x), fwidth(p.y)) * 0.75 + 1e-4;
#if PATTERN == 1
    return patternBand(length(fract(p) - 0.5), 0.2, aa);
#elif PATTERN == 2
    return patternBand(fract((p.x + p.y) * 0.5) - 0.5, 0.14, aa);
#elif PATTERN == 3
    vec2 q = fract(p * 0.5) - 0.5;
    float sx = smoothstep(-aa, aa, q.x) * 2.0 - 1.0;
    float sy = smoothstep(-aa, aa, q.y) * 2.0 - 1.0;
    return 0.5 - 0.5 * sx * sy;
#elif PATTERN == 4
    return patternBand(fract(p.y + 0.22 * sin(p.x * 3.14159)) - 0.5, 0.13, aa);
#else
    return patternBand(length(fract(p) - 0.5) - 0.27, 0.07, aa);
#endif
#endif
}
)";

// The model matrix comes in as four column attributes and the normal matrix as three, rather than
// as uniforms, so both can differ between instances of one draw. The locations 3 to 9 must agree
// with the vertex layout set up for the mesh. The normal isn't brought to unit length here:
// interpolation across the triangle would shorten it again, so the lit fragment variants normalise
// it per pixel.
constexpr const char* kMeshVertex = R"(precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormalMatrix0;
layout(location = 8) in vec3 aNormalMatrix1;
layout(location = 9) in vec3 aNormalMatrix2;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(aNormalMatrix0, aNormalMatrix1, aNormalMatrix2) * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// SURFACE picks the kind when the program is built: 0 unlit, 1 lit, 2 glass (lit, with bright
// edges); TEXTURED whether the colour is multiplied by the texture.
constexpr const char* kMeshFragment = R"(precision highp float;
#ifndef SURFACE
#define SURFACE 1
#endif
#ifndef TEXTURED
#define TEXTURED 1
#endif
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
layout(location = 0) out vec4 fragColor;
void main() {
#if TEXTURED
    vec4 base = uColor * texture(uTexture, vUv);
#else
    vec4 base = uColor;
#endif
#if PATTERN != 0
    base.rgb *= 1.0 - 0.4 * patternMark(vWorld.xy);
#endif
#if SURFACE == 0
    fragColor = base;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = normalize(uCameraPosition - vWorld);
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 halfway = normalize(uToLight + toEye);
    float h8 = squaredTimes(max(dot(n, halfway), 0.0), 3);
    float highlight = h8 * squaredTimes(h8, 2) * 0.3;  // to the power 40
    vec3 rgb = base.rgb * (uAmbient + uLightColor * diffuse) + uLightColor * highlight;
    float alpha = base.a;
#if SURFACE == 2
    // Glass shows its edges more than its face: a bright line along each face's border, a
    // rim where the surface turns away, and a diagonal streak of shine across the face.
    float away = 1.0 - max(dot(n, toEye), 0.0);
    float rim = away * away * away;
    vec2 fromBorder = min(vUv, 1.0 - vUv) / max(fwidth(vUv), vec2(1e-5));
    float border = 1.0 - smoothstep(1.0, 2.5, min(fromBorder.x, fromBorder.y));
    float along = vWorld.x * 0.8 + vWorld.y * 0.45;
    float streak = smoothstep(0.82, 0.97, fract(along * 0.35)) * 0.5;
    alpha = clamp(alpha + rim * 0.45 + highlight + border * 0.55 + streak * 0.35, 0.0, 1.0);
    rgb += vec3(rim * 0.2 + border * 0.5 + streak * 0.4);
#endif
    fragColor = vec4(rgb, alpha);
#endif
}
)";

// Positions are already in world space, so there is no model matrix. The output vColor must keep
// the name and type that kColorFragment reads, or the two don't link.
constexpr const char* kWorldVertex = R"(precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Writes the interpolated vertex colour as it is, alpha included; what alpha then does depends on
// the blend state at the time of the draw.
constexpr const char* kColorFragment = R"(precision highp float;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Takes positions in the same units as uTargetSize and maps 0 to -1 and the full size to 1. With a
// target 800 wide, x = 200 becomes 200 / 800 * 2 - 1 = -0.5. Y isn't flipped, so y = 0 lands on
// the lower edge in clip space.
constexpr const char* kScreenVertex = R"(precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uTargetSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uTargetSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The colour is always multiplied by a texture sample, so a shape meant to show its plain colour
// needs a texture that reads as white.
constexpr const char* kScreenFragment = R"(precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// One triangle that covers the target, made from the vertex number alone.
constexpr const char* kBlitVertex = R"(precision highp float;
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Averages the first uTapCount samples around the pixel, their offsets counted in steps of uTexel,
// and tints the result. uTapCount must be 1 to 4: zero would divide by zero, and a larger count
// would darken the picture, since 6 would still add only four samples but divide by six.
constexpr const char* kBlitFragment = R"(precision highp float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform vec2 uOffsets[4];
uniform int uTapCount;
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 4; ++i) {
        if (i < uTapCount) sum += texture(uSource, vUv + uOffsets[i] * uTexel);
    }
    fragColor = sum / float(uTapCount) * uColor;
}
)";

// Liquid: where the field (each drop's soft sprite summed) passes the threshold the surface is drawn, with a dark
// edge, shading from the field's slope and a highlight along the edges that face the light.
// Drawn over the patches of the screen the sprites reach, at the drops' depth.
constexpr const char* kLiquidSurfaceVertex = R"(precision highp float;
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
out vec3 vWorld;
void main() {
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The field is looked up by position on the target, less uTargetOrigin, so a picture that starts
// away from the frame buffer's corner still lines up. Alpha rises over 0.06 either side of the
// threshold: at a threshold of 0.33, pixels below 0.27 are dropped, 0.33 gives half of uColor's
// alpha and 0.39 all of it. Between 0.33 and 0.63 `inside` goes from 0 to 1, which lifts the dark
// edge and cuts the slope's tilt to 30 percent. The light comes from the upper left, hence fx - fy
// for the fall towards it.
constexpr const char* kLiquidSurfaceFragment = R"(precision highp float;
in vec3 vWorld;
uniform sampler2D uField;
uniform vec2 uTargetOrigin;
uniform vec2 uTargetSize;
uniform vec2 uFieldTexel;
uniform vec4 uColor;
uniform float uThreshold;
layout(location = 0) out vec4 fragColor;
void main() {
    vec2 uv = (gl_FragCoord.xy - uTargetOrigin) / uTargetSize;
    float f = texture(uField, uv).r;
    // The slope from the screen derivatives of the one tap (taken before any pixel of the quad
    // leaves), in field texels: two target pixels each.
    float fx = 2.0 * dFdx(f);
    float fy = 2.0 * dFdy(f);
    float aa = 0.06;
    if (f < uThreshold - aa) discard;
    // Deep inside, where the field is flat, the surface faces the eye.
    float inside = smoothstep(uThreshold, uThreshold + 0.3, f);
    vec3 n = normalize(vec3(-fx * 5.0, -fy * 5.0, 1.0) * vec3(1.0 - 0.7 * inside, 1.0 - 0.7 * inside, 1.0));
    vec3 toLight = normalize(vec3(-0.55, 0.65, 0.55));
    float diffuse = 0.72 + 0.38 * dot(n, toLight);
    vec3 rgb = uColor.rgb * diffuse * mix(0.62, 1.0, inside);
    #if PATTERN != 0
    rgb *= 1.0 - 0.38 * patternMark(vWorld.xy);
#endif
    float s8 = squaredTimes(max(dot(n, normalize(toLight + vec3(0.0, 0.0, 1.0))), 0.0), 3);
    float shine = s8 * s8 * s8;  // to the power 24
    rgb += vec3(0.85) * shine * (1.0 - inside * 0.6);
    // A band of gloss just inside the edges that face the light: where the field a few texels
    // towards the light is weaker than here.
    float fallTowardLight = 2.5 * (fx - fy);
    float gloss = smoothstep(0.15, 0.6, fallTowardLight) * smoothstep(uThreshold + 0.05, uThreshold + 0.25, f);
    rgb = mix(rgb, vec3(1.0), 0.45 * gloss);
    float alpha = smoothstep(uThreshold - aa, uThreshold + aa, f) * uColor.a;
    fragColor = vec4(rgb, alpha);
}
)";

// The names are keys: shaderSource finds entries by them, and shaderVariants compares against
// "mesh" and "liquidSurface". Renaming either here alone would still compile, but that entry would
// then be offered only in its default variant.
constexpr std::array<ShaderSource, 5> kSources = {{{"mesh", kMeshVertex, kMeshFragment},
                                                   {"world", kWorldVertex, kColorFragment},
                                                   {"screen", kScreenVertex, kScreenFragment},
                                                   {"blit", kBlitVertex, kBlitFragment},
                                                   {"liquidSurface", kLiquidSurfaceVertex, kLiquidSurfaceFragment}}};

// Shaders and programs have separate query functions in GL, so `program` has to match the kind of
// `object`.
std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL reports a length of 0 when there is no log; the buffer still gets one zero character,
    // which reads as an empty string.
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    if (program) glGetProgramInfoLog(object, length, nullptr, log.data());
    else glGetShaderInfoLog(object, length, nullptr, log.data());
    // The reported length counts the terminating zero. Going through c_str cuts the text there, so
    // a log of "oops", reported as 5, comes back as 4 characters and can be joined into a message
    // without a stray zero.
    return log.c_str();
}

// Compiles one stage and hands the shader to the caller, who must delete it. On failure the shader
// is deleted here before the throw, so there is nothing left to clean up.
GLuint compile(GLenum stage, const char* header, const std::string& defines, const char* body,
               const char* name) {
    const GLuint shader = glCreateShader(stage);
    const bool fragment = stage == GL_FRAGMENT_SHADER;
    // The order matters. GLSL wants a #version line before anything else, so the header leads, and
    // the defines must precede the library and body, whose #ifndef defaults would otherwise win.
    // The library goes to fragment shaders only because fwidth doesn't exist in the vertex stage;
    // an empty string keeps the count at four there.
    const char* parts[] = {header, defines.c_str(), fragment ? kPatternLibrary : "", body};
    glShaderSource(shader, 4, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log has to be read before the shader is deleted, as its name is no longer valid
        // afterwards.
        const std::string log = infoLog(shader, false);
        glDeleteShader(shader);
        throw RenderError(std::string("the ") + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                          " shader '" + name + "'" + (defines.empty() ? "" : " (" + defines + ")") +
                          " does not compile: " + log);
    }
    return shader;
}

}  // namespace

// The span looks into a constant with static lifetime, so it stays valid for as long as the
// program runs.
std::span<const ShaderSource> shaderSources() { return kSources; }

// The match is exact, including case. An unknown name throws rather than returning a null, so
// callers can use the reference unchecked.
const ShaderSource& shaderSource(const char* name) {
    for (const ShaderSource& s : kSources)
        if (std::strcmp(s.name, name) == 0) return s;
    throw RenderError(std::string("no shader named '") + name + "'");
}

// One option {"PATTERN", 3} becomes "#define PATTERN 3" and a line break, which keeps the
// directive apart from the text that follows it. No options give an empty string, and the shaders
// fall back on their own defaults: PATTERN 0, SURFACE 1, TEXTURED 1.
std::string defineLines(std::span<const ShaderOption> options) {
    std::string lines;
    for (const ShaderOption& o : options)
        lines += std::string("#define ") + o.name + " " + std::to_string(o.value) + "\n";
    return lines;
}

// Lists the option sets a source can be built with, each ready to pass to buildProgram. A new
// #define switch in the mesh or liquid shader must be added here too, or its other values don't
// appear in the list.
std::vector<std::vector<ShaderOption>> shaderVariants(const ShaderSource& source) {
    std::vector<std::vector<ShaderOption>> variants;
    const bool mesh = std::strcmp(source.name, "mesh") == 0;
    const bool liquid = std::strcmp(source.name, "liquidSurface") == 0;
    // This is a list holding one empty option set, not an empty list, so a loop over the variants
    // still builds such a program once.
    if (!mesh && !liquid) return {{}};
    for (int pattern = 0; pattern < kPatternCount; ++pattern) {
        if (liquid) {
            // PATTERN is the one switch the liquid shader reads, so it gets a single variant per
            // pattern.
            variants.push_back({{"PATTERN", pattern}});
            continue;
        }
        // Three surfaces with and without texture make six variants for each pattern.
        for (int surface : {0, 1, 2})
            for (int textured : {0, 1})
                variants.push_back({{"SURFACE", surface}, {"TEXTURED", textured}, {"PATTERN", pattern}});
    }
    return variants;
}

// Returns a linked program that the caller owns and must delete. If the vertex stage fails,
// compile has already cleaned up and the exception simply passes through.
unsigned buildProgram(const ShaderSource& source, const char* header, std::span<const ShaderOption> options) {
    const std::string defines = defineLines(options);
    const GLuint vertex = compile(GL_VERTEX_SHADER, header, defines, source.vertex, source.name);
    GLuint fragment = 0;
    // GL names have no destructor, so without this catch a fragment shader that doesn't compile
    // would leak the finished vertex shader.
    try {
        fragment = compile(GL_FRAGMENT_SHADER, header, defines, source.fragment, source.name);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it once the program goes. Doing it
    // before the link status is checked covers success and failure alike, and leaves the program
    // as the one object to look after.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = infoLog(program, true);
        glDeleteProgram(program);
        throw RenderError(std::string("the shader program '") + source.name + "' does not link: " + log);
    }
    return program;
}

}  // namespace engine::gl
