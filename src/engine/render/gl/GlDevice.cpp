/*
 * Draws the engine's meshes, world and screen triangles, liquid and picture copies through OpenGL.
 * A frame runs from beginFrame through bindTarget and setView to the draw calls, which share the
 * bound target, the view matrices and a few GL states that each draw sets again or puts back.
 * Engine pictures and images get their GL objects the first time they are used, and images left
 * idle lose theirs. GL calls act on the current context, so one must be current from construction
 * until the device and the pictures it made are gone.
 */
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/Gl.h"
#include "platform/process/KeepDriverLoaded.h"
#include "engine/render/gl/GlLiquid.h"
#include "engine/render/gl/GlShaders.h"

namespace engine {
namespace {

// Textures not drawn for this many frames leave the graphics memory; they come back on use.
constexpr uint64_t kTextureIdleFrames = 600;

// glVertexAttribPointer takes an offset into the bound buffer in the guise of a pointer; the
// result is never a real address.
const void* byteOffset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// A picture's frame buffer with its colour texture and, when asked for, a depth buffer.
struct GlTarget final : RenderTexture::Native {
    // A depth of 0 means the picture was made without a depth buffer.
    GLuint framebuffer = 0, color = 0, depth = 0;
    // Runs when the owning RenderTexture lets go of it, and also when targetOf throws halfway; GL
    // ignores the name 0 in the delete calls, so a half-made target is released the same way.
    ~GlTarget() override {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
    }
};

// The vertex array remembers the attribute layout and the index buffer, so a draw binds only vao.
// Its per-instance attributes read from the device's shared instance buffer, which the mesh does
// not own.
struct GlMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
};

// The GL copy of one engine image: revision is the image revision last uploaded, and lastUsed the
// frame it was last bound in, which beginFrame compares with the idle limit.
struct GlTexture {
    GLuint name = 0;
    uint64_t revision = 0;
    uint64_t lastUsed = 0;
};

struct Program {
    GLuint name = 0;
    std::map<std::string, GLint, std::less<>> uniforms;
    // Asks the driver once per name and remembers the answer, even the -1 for a uniform the
    // program does not have; GL ignores a write to -1. The program must be built before the first
    // call, because answers are never refreshed.
    GLint at(const char* uniform) {
        auto it = uniforms.find(uniform);
        if (it == uniforms.end()) it = uniforms.emplace(uniform, glGetUniformLocation(name, uniform)).first;
        return it->second;
    }
};

class GlDevice final : public RenderDevice {
public:
    // The order matters: the version is checked before shaders are built, and the instance buffer
    // exists before the meshes whose vertex arrays refer to it.
    GlDevice() {
        platform::keepDriverLoaded();
        GLint major = 0, minor = 0;
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        glGetIntegerv(GL_MINOR_VERSION, &minor);
        // The version is packed as major times ten plus minor, so 3.3 becomes 33 and is compared
        // as one number.
        if (major * 10 + minor < gl::kContextVersion)
            throw RenderError(std::string("the graphics driver offers ") + gl::kContextName + " " +
                              std::to_string(major) + "." + std::to_string(minor) + "; the game needs " +
                              std::to_string(gl::kContextVersion / 10) + "." + std::to_string(gl::kContextVersion % 10));
        // The plainest mesh program now, so a driver that cannot build the mesh shader fails here.
        meshProgram(MeshSurface::Lit, false, SurfacePattern::None);
        world_.name = gl::buildProgram(gl::shaderSource("world"), gl::kContextHeader);
        screen_.name = gl::buildProgram(gl::shaderSource("screen"), gl::kContextHeader);
        blit_.name = gl::buildProgram(gl::shaderSource("blit"), gl::kContextHeader);

        liquid_ = std::make_unique<gl::LiquidPass>();
        // makeMesh stores this buffer in each mesh's vertex array, so its name has to exist before
        // the loop below.
        glGenBuffers(1, &instances_);
        for (PrimitiveMesh m : {PrimitiveMesh::Cube, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule,
                                PrimitiveMesh::Cylinder, PrimitiveMesh::Quad})
            for (bool coarse : {false, true})
                meshes_[meshIndex(m, coarse)] = makeMesh(buildPrimitiveMesh(m, coarse));
        makeStreamVao(worldVao_, worldVbo_, true);
        makeStreamVao(screenVao_, screenVbo_, false);
        glGenVertexArrays(1, &blitVao_);

        // One white pixel stands in when a draw has no image, so the same shader can sample a
        // texture either way.
        const uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        setSampling(true);

        // The blend function is set once here and relied on by the glass, world and screen draws.
        // Alpha has its own factors so it adds up as coverage: alpha 0.5 drawn over 0 leaves 0.5,
        // where the colour factors would leave 0.25.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthFunc(GL_LEQUAL);
        // Picks up an error raised by the setup calls above, as GL reports them only when asked.
        if (const GLenum error = glGetError(); error != GL_NO_ERROR)
            throw RenderError("the graphics driver failed while the renderer started (error " +
                              std::to_string(error) + ")");
    }

    // The members are destroyed after this body, liquid_ among them with its own GL objects, so
    // the context must still be current when the body ends.
    ~GlDevice() override {
        for (auto& [id, t] : textures_) glDeleteTextures(1, &t.name);
        glDeleteTextures(1, &white_);
        for (GlMesh& m : meshes_) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vertices);
            glDeleteBuffers(1, &m.indices);
        }
        glDeleteBuffers(1, &instances_);
        GLuint arrays[] = {worldVao_, screenVao_, blitVao_};
        glDeleteVertexArrays(3, arrays);
        GLuint buffers[] = {worldVbo_, screenVbo_};
        glDeleteBuffers(2, buffers);
        for (Program* p : {&world_, &screen_, &blit_}) glDeleteProgram(p->name);
        for (auto& [key, p] : meshPrograms_) glDeleteProgram(p.name);
    }

    // Starts with no target bound, so clips and the draws that need a target do nothing until
    // bindTarget is called.
    void beginFrame() override {
        ++frame_;
        liquid_->beginFrame();
        barsCleared_ = false;
        bound_ = nullptr;
        for (auto it = textures_.begin(); it != textures_.end();) {
            // With a limit of 600, an image last drawn in frame 100 survives frame 700 and goes in
            // frame 701. Its next bind makes a new entry and uploads it again.
            if (frame_ - it->second.lastUsed > kTextureIdleFrames) {
                glDeleteTextures(1, &it->second.name);
                it = textures_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // bound_ does not own the picture, so it is dropped here rather than kept while the caller may
    // destroy the picture.
    void endFrame() override { bound_ = nullptr; }
    void finish() override { glFinish(); }

    // Sets frame buffer, viewport and scissor together, which also drops a clip left from the
    // previous target.
    void bindTarget(const RenderTexture& target) override {
        if (target.isScreen()) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            placeOnScreen(target);
        } else {
            // targetOf may create the picture and bind other frame buffers on the way; it runs
            // before this bind, so the right one ends up bound.
            glBindFramebuffer(GL_FRAMEBUFFER, targetOf(target).framebuffer);
            glDisable(GL_SCISSOR_TEST);
            glViewport(0, 0, target.width(), target.height());
        }
        bound_ = &target;
    }

    // The rectangle is x, y, width and height in the target's own pixels, counted from its lower
    // left corner. No rectangle means the target's whole area, which for a letterboxed screen is
    // still a scissor that protects the bars.
    void setClip(std::optional<glm::ivec4> rect) override {
        if (!bound_) return;
        if (!rect) {
            if (bound_->isScreen()) placeOnScreen(*bound_);
            else glDisable(GL_SCISSOR_TEST);
            return;
        }
        // Scissor boxes count from the window's corner, so on the screen the picture's offset is
        // added: with the picture at x = 100, a clip at x = 10 starts at 110.
        const int x = bound_->isScreen() ? bound_->screenX() : 0, y = bound_->isScreen() ? bound_->screenY() : 0;
        glEnable(GL_SCISSOR_TEST);
        glScissor(x + rect->x, y + rect->y, rect->z, rect->w);
    }

    // The scissor applies to clears too, so an active clip limits what is wiped.
    void clear(std::optional<Color> color, bool depth) override {
        GLbitfield bits = 0;
        if (color) {
            glClearColor(color->r, color->g, color->b, color->a);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        if (depth) {
            // glClear leaves depth untouched while depth writes are off, and the glass and world
            // draws leave them off.
            glDepthMask(GL_TRUE);
            bits |= GL_DEPTH_BUFFER_BIT;
        }
        if (bits) glClear(bits);
    }

    // Kept for later draws: the meshes, world triangles and liquid use the product, and mesh
    // lighting reads the light and camera from view_.
    void setView(const ViewSetup& view) override {
        viewProjection_ = view.projection * view.view;
        view_ = view;
    }

    // Draws all the models in one instanced call: their matrices are packed into the instance
    // buffer, then the material chooses the program and the GL state.
    void drawMeshes(const MeshBatch& batch) override {
        const std::span<const glm::mat4> models = batch.models;
        if (models.empty() || !batch.material) return;
        const Material& material = *batch.material;
        packed_.resize(models.size() * kInstanceFloats);
        float* out = packed_.data();
        for (const glm::mat4& m : models) {
            std::memcpy(out, &m[0][0], 16 * sizeof(float));
            // Normals need the inverse transpose to stay perpendicular under uneven scaling: a
            // model stretched by 2 along x scales a normal's x by 0.5. The model must be
            // invertible.
            const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(m)));
            std::memcpy(out + 16, &normal[0][0], 9 * sizeof(float));
            out += kInstanceFloats;
        }
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        const auto bytes = static_cast<GLsizeiptr>(packed_.size() * sizeof(float));
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);  // a fresh buffer: no stall
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, packed_.data());

        // The material's shader name chooses the surface: "transparent" is glass, "unlit" and
        // "outline" are unlit, and any other name is lit.
        const bool glass = material.shader == "transparent";
        const bool outline = material.shader == "outline";
        const bool textured =
            material.texture && material.texture->width() > 0 && material.texture->height() > 0;
        const MeshSurface surface = glass                                        ? MeshSurface::Glass
                                    : material.shader == "unlit" || outline ? MeshSurface::Unlit
                                                                            : MeshSurface::Lit;
        Program& program = meshProgram(surface, textured, material.pattern);
        glUseProgram(program.name);
        glUniformMatrix4fv(program.at("uViewProjection"), 1, GL_FALSE, &viewProjection_[0][0]);
        glUniform4f(program.at("uColor"), material.color.r, material.color.g, material.color.b,
                    material.color.a);
        if (surface != MeshSurface::Unlit) {
            // lightDirection is the way the light travels, so it is negated to point at the light;
            // it must not be zero, as it is normalised here.
            const glm::vec3 toLight = -glm::normalize(view_.lightDirection);
            glUniform3f(program.at("uToLight"), toLight.x, toLight.y, toLight.z);
            glUniform3f(program.at("uLightColor"), view_.lightColor.r, view_.lightColor.g,
                        view_.lightColor.b);
            glUniform3f(program.at("uAmbient"), view_.ambient.r, view_.ambient.g, view_.ambient.b);
            glUniform3f(program.at("uCameraPosition"), view_.cameraPosition.x, view_.cameraPosition.y,
                        view_.cameraPosition.z);
        }
        if (textured) {
            glUniform1i(program.at("uTexture"), 0);
            // Binds on texture unit 0, the unit uTexture was just given.
            bindTexture(TextureRef{material.texture.get(), nullptr});
        }

        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        // An outline keeps only the faces turned away from the camera; other surfaces keep those
        // turned towards it.
        glCullFace(outline ? GL_FRONT : GL_BACK);
        // The view turns the left-handed world into the right-handed clip space, which flips the
        // winding of every triangle; a mirrored object flips it back.
        glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
        // Glass is tested against depth but writes none, so it does not hide what is drawn behind
        // it later. Opaque meshes therefore have to come first, or they would paint over the glass
        // in front of them.
        if (glass) {
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        const GlMesh& m = meshes_[meshIndex(batch.mesh, batch.coarse)];
        glBindVertexArray(m.vao);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(models.size()));
        glBindVertexArray(0);
    }

    // The vertices are already in world space, so no model matrix is applied. Both sides show, and
    // depth is tested but not written, so overlapping triangles blend in the order given.
    void drawWorldTriangles(std::span<const WorldVertex> vertices) override {
        if (vertices.empty()) return;
        glUseProgram(world_.name);
        glUniformMatrix4fv(world_.at("uViewProjection"), 1, GL_FALSE, &viewProjection_[0][0]);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        stream(worldVao_, worldVbo_, vertices.data(), vertices.size_bytes(), vertices.size());
    }

    // The pass binds the frame buffer and viewport itself from the values in its target, and
    // leaves them set to the bound target.
    void drawLiquid(const LiquidBatch& batch) override {
        if (!bound_ || batch.drops.empty()) return;
        liquid_->draw(batch, targetForLiquid(), view_.view, viewProjection_);
    }

    // Makes the surface program and field picture ahead of the first real draw by drawing a
    // triangle without area; no view has to be set for this.
    void prepareLiquid(const Material& material) override {
        if (!bound_) return;
        liquid_->prepare(material, targetForLiquid());
    }

    // Draws in call order with no depth test, which in GL also means no depth is written.
    void drawScreenTriangles(std::span<const ScreenVertex> vertices, TextureRef texture) override {
        if (vertices.empty() || !bound_) return;
        glUseProgram(screen_.name);
        glUniform2f(screen_.at("uTargetSize"), static_cast<float>(bound_->width()),
                    static_cast<float>(bound_->height()));
        glUniform1i(screen_.at("uTexture"), 0);
        bindTexture(texture);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        stream(screenVao_, screenVbo_, vertices.data(), vertices.size_bytes(), vertices.size());
    }

    // Lays one picture over the bound target, by a plain copy when it is opaque and of the same
    // size, otherwise as textured triangles.
    void drawLayer(std::span<const ScreenVertex> vertices, const RenderTexture& layer, bool opaque) override {
        if (vertices.empty() || !bound_ || layer.isScreen()) return;
        // Equal sizes let one rectangle serve as both source and destination. The copy ignores
        // texture coordinates and vertex colours and takes the whole bounding box, so it suits an
        // upright rectangle shown pixel on pixel.
        if (opaque && layer.width() == bound_->width() && layer.height() == bound_->height()) {
            // Nothing under it shows: a straight copy of its rectangle, which the software
            // rasterizer does far faster than shading every pixel.
            glm::vec2 low = vertices[0].position, high = low;
            for (const ScreenVertex& v : vertices) {
                low = glm::min(low, v.position);
                high = glm::max(high, v.position);
            }
            // Rounded outwards so partly covered pixels are included: from 10.3 to 20.2 becomes 10
            // to 21.
            const glm::ivec2 a(glm::floor(low)), b(glm::ceil(high));
            const int x = bound_->isScreen() ? bound_->screenX() : 0, y = bound_->isScreen() ? bound_->screenY() : 0;
            glBindFramebuffer(GL_READ_FRAMEBUFFER, targetOf(layer).framebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, bound_->isScreen() ? 0 : targetOf(*bound_).framebuffer);
            // The scissor still limits the copy, so clips and letterbox bars hold here as they do
            // for triangles.
            glBlitFramebuffer(a.x, a.y, b.x, b.y, x + a.x, y + a.y, x + b.x, y + b.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            // Reading and drawing were split above; this points both at the bound target again.
            glBindFramebuffer(GL_FRAMEBUFFER, bound_->isScreen() ? 0 : targetOf(*bound_).framebuffer);
            return;
        }
        glUseProgram(screen_.name);
        glUniform2f(screen_.at("uTargetSize"), static_cast<float>(bound_->width()),
                    static_cast<float>(bound_->height()));
        glUniform1i(screen_.at("uTexture"), 0);
        bindTexture({nullptr, &layer});
        // The picture is laid pixel on pixel: nearest sampling gives the same colours, and the
        // software rasterizer draws it at about half the cost of filtered sampling.
        setSampling(false);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        if (opaque) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            // A layer drawn with the usual blending over clear black already holds colour times
            // alpha: red at alpha 0.5 is stored as 0.5. It is added as it stands, since
            // multiplying by alpha again would darken it to 0.25.
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        stream(screenVao_, screenVbo_, vertices.data(), vertices.size_bytes(), vertices.size());
        // Filtering belongs to the texture, and bindTexture does not set it for pictures, so
        // without this the layer would stay unfiltered in later draws.
        setSampling(true);
        // Puts back the blend function that the other draws expect from the constructor.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }

    // Fills the whole destination from the source. Normally it runs the blit shader and leaves the
    // destination bound; from the screen it is a scaled copy that uses neither material nor
    // offsets.
    void blit(const RenderTexture& source, const RenderTexture& destination, const Material* material,
              std::span<const glm::vec2> texelOffsets) override {
        if (source.isScreen()) {
            // The window's own frame buffer cannot be sampled: copy it across instead.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER,
                              destination.isScreen() ? 0 : targetOf(destination).framebuffer);
            const int toX = destination.isScreen() ? destination.screenX() : 0;
            const int toY = destination.isScreen() ? destination.screenY() : 0;
            // A scissor left from an earlier target would cut the copy short.
            glDisable(GL_SCISSOR_TEST);
            glBlitFramebuffer(source.screenX(), source.screenY(), source.screenX() + source.width(),
                              source.screenY() + source.height(), toX, toY, toX + destination.width(),
                              toY + destination.height(), GL_COLOR_BUFFER_BIT, GL_LINEAR);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            // No target counts as bound after this path, so the caller has to call bindTarget
            // before drawing on.
            bound_ = nullptr;
            return;
        }
        // Fetched before bindTarget, because making a picture for the first time changes the frame
        // buffer binding.
        const GlTarget& from = targetOf(source);
        bindTarget(destination);
        glUseProgram(blit_.name);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, from.color);
        glUniform1i(blit_.at("uSource"), 0);
        glUniform2f(blit_.at("uTexel"), 1.0f / static_cast<float>(source.width()),
                    1.0f / static_cast<float>(source.height()));
        std::array<float, 8> offsets{};
        // Between one and four taps: no offsets give a single tap at offset zero, and of six
        // offsets the first four are used.
        const size_t taps = texelOffsets.empty() ? 1 : std::min<size_t>(texelOffsets.size(), 4);
        for (size_t i = 0; i < texelOffsets.size() && i < 4; ++i) {
            offsets[i * 2] = texelOffsets[i].x;
            offsets[i * 2 + 1] = texelOffsets[i].y;
        }
        glUniform2fv(blit_.at("uOffsets"), 4, offsets.data());
        glUniform1i(blit_.at("uTapCount"), static_cast<GLint>(taps));
        const Color tint = material ? material->color : Color::white();
        glUniform4f(blit_.at("uColor"), tint.r, tint.g, tint.b, tint.a);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glBindVertexArray(blitVao_);
        // The vertex array has no attributes, so the shader has to place the three corners from
        // the vertex number alone. The core profile still needs a vertex array bound to draw.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
    }

    // Waits for the drawing to finish, then copies the pixels out, so it is costly in the middle
    // of a frame.
    std::shared_ptr<Texture> readPixels(const RenderTexture& target) override {
        glBindFramebuffer(GL_FRAMEBUFFER, target.isScreen() ? 0 : targetOf(target).framebuffer);
        const int w = target.width(), h = target.height();
        std::vector<uint8_t> bottomUp(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        const int fromX = target.isScreen() ? target.screenX() : 0;
        const int fromY = target.isScreen() ? target.screenY() : 0;
        // GL returns the bottom row first, while a Texture keeps its top row first, so the loop
        // below turns the rows over: with three rows, row 0 comes from row 2.
        glReadPixels(fromX, fromY, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        std::vector<uint8_t> rows(bottomUp.size());
        const size_t stride = static_cast<size_t>(w) * 4;
        for (int y = 0; y < h; ++y)
            std::memcpy(&rows[static_cast<size_t>(y) * stride],
                        &bottomUp[static_cast<size_t>(h - 1 - y) * stride], stride);
        // The window's alpha is whatever blending left there; a photograph of it is opaque.
        if (target.isScreen())
            for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
        // The frame buffer bound for reading stays bound, so the record follows it.
        bound_ = &target;
        return std::make_shared<Texture>(w, h, std::move(rows));
    }

private:
    // The mesh shader's SURFACE option.
    enum class MeshSurface { Unlit = 0, Lit = 1, Glass = 2 };

    // The mesh program for one kind of surface, built the first time it is asked for.
    Program& meshProgram(MeshSurface surface, bool textured, SurfacePattern pattern) {
        // Gives each combination its own number, as long as the pattern stays below kPatternCount:
        // textured glass has the numbers from 5 times kPatternCount upwards, one for each pattern.
        const int key = (static_cast<int>(surface) * 2 + (textured ? 1 : 0)) * gl::kPatternCount +
                        static_cast<int>(pattern);
        // A new entry starts with name 0, which marks it as not built. Adding entries to the map
        // does not move the others, so the returned reference stays good.
        Program& program = meshPrograms_[key];
        if (program.name == 0) {
            const gl::ShaderOption options[] = {{"SURFACE", static_cast<int>(surface)},
                                                {"TEXTURED", textured ? 1 : 0},
                                                {"PATTERN", static_cast<int>(pattern)}};
            program.name = gl::buildProgram(gl::shaderSource("mesh"), gl::kContextHeader, options);
        }
        return program;
    }

    static constexpr size_t kInstanceFloats = 25;  // model matrix, then normal matrix
    // Each shape takes two neighbouring places, full detail then coarse: the shape with value 3
    // uses 6 and 7. A new shape also needs meshes_ to grow.
    static size_t meshIndex(PrimitiveMesh mesh, bool coarse) {
        return static_cast<size_t>(mesh) * 2 + (coarse ? 1 : 0);
    }

    // The attribute numbers, 0 to 2 for the vertex and 3 to 9 for the instance, must match the
    // mesh shader's inputs.
    GlMesh makeMesh(const MeshData& data) {
        GlMesh m;
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              byteOffset(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              byteOffset(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              byteOffset(offsetof(MeshVertex, uv)));
        // Each attribute remembers the buffer bound when it is set up, so from here on they read
        // the instance buffer. Refilling that buffer in drawMeshes keeps its name, and so keeps
        // this link.
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        const GLsizei stride = kInstanceFloats * sizeof(float);
        for (GLuint i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(3 + i);
            // A matrix input takes one attribute per column: the model's four columns start at
            // bytes 0, 16, 32 and 48 of a 100-byte instance.
            glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(i * 4 * sizeof(float)));
            // Moves to the next value once per instance instead of once per vertex.
            glVertexAttribDivisor(3 + i, 1);
        }
        for (GLuint i = 0; i < 3; ++i) {
            glEnableVertexAttribArray(7 + i);
            // The normal matrix follows the model's 16 floats, its three columns at bytes 64, 76
            // and 88.
            glVertexAttribPointer(7 + i, 3, GL_FLOAT, GL_FALSE, stride,
                                  byteOffset((16 + i * 3) * sizeof(float)));
            glVertexAttribDivisor(7 + i, 1);
        }
        glGenBuffers(1, &m.indices);
        // The vertex array records this binding, so it has to happen while the array is bound, and
        // the array is released before anything else can change it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        glBindVertexArray(0);
        return m;
    }

    // Sets up only the layout; the buffer gets its storage from stream at each draw. The attribute
    // numbers and sizes must match the world and screen shaders.
    void makeStreamVao(GLuint& vao, GLuint& vbo, bool world) {
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        if (world) {
            const GLsizei stride = sizeof(WorldVertex);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                                  byteOffset(offsetof(WorldVertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(WorldVertex, color)));
        } else {
            const GLsizei stride = sizeof(ScreenVertex);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                                  byteOffset(offsetof(ScreenVertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(ScreenVertex, uv)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                                  byteOffset(offsetof(ScreenVertex, color)));
        }
        glBindVertexArray(0);
    }

    // Uploads and draws plain triangles; the caller has already set the program, uniforms and
    // state. Asking for new storage first lets the driver keep the old contents for draws still
    // under way.
    void stream(GLuint vao, GLuint vbo, const void* data, size_t bytes, size_t count) {
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
        glBindVertexArray(0);
    }

    // Acts on the texture bound to the active unit. A filter must be set for each new texture,
    // since GL's default expects smaller mip levels, which are not made here, and the texture
    // would count as incomplete.
    static void setSampling(bool smooth) {
        const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    // Returns the picture's GL objects, making them on first use at the size it has then. Making
    // them changes the texture and renderbuffer bindings, so callers bind their own textures
    // afterwards.
    GlTarget& targetOf(const RenderTexture& texture) {
        // A picture with no native part yet gives null here and falls through to creation.
        if (auto* existing = dynamic_cast<GlTarget*>(texture.native())) return *existing;
        auto target = std::make_unique<GlTarget>();
        glGenTextures(1, &target->color);
        glBindTexture(GL_TEXTURE_2D, target->color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        setSampling(true);
        glGenFramebuffers(1, &target->framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->color, 0);
        if (texture.hasDepth()) {
            glGenRenderbuffers(1, &target->depth);
            glBindRenderbuffer(GL_RENDERBUFFER, target->depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, texture.width(), texture.height());
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target->depth);
        }
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE)
            throw RenderError("the graphics driver cannot draw into a picture of " +
                              std::to_string(texture.width()) + " x " + std::to_string(texture.height()) +
                              " (status " + std::to_string(status) + ")");
        GlTarget& ref = *target;
        // The picture owns its GL objects from here on; ref was taken first because the move
        // empties target.
        texture.setNative(std::move(target));
        // Making the picture bound its frame buffer; put back what was bound.
        if (bound_ && bound_ != &texture)
            glBindFramebuffer(GL_FRAMEBUFFER, bound_->isScreen() ? 0 : targetOf(*bound_).framebuffer);
        return ref;
    }

    // Binds a picture's colour texture, an image's GL copy or the white pixel, always on unit 0.
    void bindTexture(TextureRef ref) {
        glActiveTexture(GL_TEXTURE0);
        if (ref.picture && !ref.picture->isScreen()) {
            glBindTexture(GL_TEXTURE_2D, targetOf(*ref.picture).color);
            return;
        }
        const Texture* image = ref.image;
        if (!image || image->width() == 0 || image->height() == 0) {
            glBindTexture(GL_TEXTURE_2D, white_);
            return;
        }
        GlTexture& t = textures_[image->id()];
        // Marks the image as in use, which keeps beginFrame from deleting it.
        t.lastUsed = frame_;
        if (t.name == 0) glGenTextures(1, &t.name);
        glBindTexture(GL_TEXTURE_2D, t.name);
        // Pixels are sent only when the image's revision differs from the one uploaded, so drawing
        // an unchanged image costs just a bind.
        if (t.revision != image->revision()) {
            upload(*image);
            t.revision = image->revision();
        }
        // Set at each bind, so a change to smooth shows without a new upload.
        setSampling(image->smooth);
    }

    // The window's frame buffer: the picture's part of it, with the bars around a letterboxed
    // picture cleared once a frame (scissored clears leave them alone).
    void placeOnScreen(const RenderTexture& screen) {
        if (!screen.letterboxed()) {
            glDisable(GL_SCISSOR_TEST);
            glViewport(0, 0, screen.width(), screen.height());
            return;
        }
        // Done on the first bind of the frame only: the clear covers the whole window, and a later
        // one would wipe the picture already drawn.
        if (!barsCleared_) {
            glDisable(GL_SCISSOR_TEST);
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            barsCleared_ = true;
        }
        glViewport(screen.screenX(), screen.screenY(), screen.width(), screen.height());
        glScissor(screen.screenX(), screen.screenY(), screen.width(), screen.height());
        glEnable(GL_SCISSOR_TEST);
    }

    // Needs a bound target; both callers check for one first.
    gl::LiquidPass::Target targetForLiquid() {
        const bool screen = bound_->isScreen();
        const GLuint framebuffer = screen ? 0 : targetOf(*bound_).framebuffer;
        return {framebuffer, bound_->width(), bound_->height(), screen ? bound_->screenX() : 0,
                screen ? bound_->screenY() : 0};
    }

    // Fills the texture the caller has just bound. It allocates the storage anew, so an image may
    // change size between revisions.
    void upload(const Texture& image) {
        // Rows go in bottom first, so v = 0 is the bottom of the picture as everywhere else.
        const size_t stride = static_cast<size_t>(image.width()) * 4;
        flipped_.resize(image.pixels().size());
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(&flipped_[static_cast<size_t>(image.height() - 1 - y) * stride],
                        &image.pixels()[static_cast<size_t>(y) * stride], stride);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     flipped_.data());
    }

    Program world_, screen_, blit_;
    // Keyed by the number meshProgram works out.
    std::map<int, Program> meshPrograms_;
    std::unique_ptr<gl::LiquidPass> liquid_;
    // Five shapes, each in full and coarse detail, placed by meshIndex.
    std::array<GlMesh, 10> meshes_{};
    // Shared by all the meshes and refilled by each drawMeshes call.
    GLuint instances_ = 0;
    GLuint worldVao_ = 0, worldVbo_ = 0, screenVao_ = 0, screenVbo_ = 0, blitVao_ = 0;
    GLuint white_ = 0;
    // Keyed by the image's id and not its address, so the map holds no pointer to an image that
    // may be gone.
    std::map<uint64_t, GlTexture> textures_;
    // Working space for drawMeshes and upload, kept between calls to save allocating it each time.
    std::vector<float> packed_;
    std::vector<uint8_t> flipped_;
    glm::mat4 viewProjection_{1.0f};
    ViewSetup view_;
    // Not owned; null means no target is bound. It must agree with GL's frame buffer binding, as
    // targetOf uses it to restore that binding.
    const RenderTexture* bound_ = nullptr;
    uint64_t frame_ = 0;
    bool barsCleared_ = false;
};

}  // namespace

// The GL context must already be current; the constructor throws RenderError if the driver is too
// old or reports an error during setup.
std::unique_ptr<RenderDevice> makeGlRenderDevice() { return std::make_unique<GlDevice>(); }

}  // namespace engine
