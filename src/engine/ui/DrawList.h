#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderDevice.h"

namespace engine {
class RenderTexture;
}

namespace engine::ui {

// Where a piece paints nothing but opaque pixels: a rectangle in screen pixels with its corners
// rounded by `radius` (an opaque panel's face). Empty when nothing is known to be opaque.
struct OpaqueArea {
    glm::vec2 min{0.0f}, max{0.0f};
    float radius = 0.0f;

    bool empty() const { return !(max.x > min.x && max.y > min.y); }
    // Whether every point of the rectangle [low, high] lies inside.
    bool contains(glm::vec2 low, glm::vec2 high) const;
};

// The UI's triangles for one frame, piece by piece (a piece is what one element drew), drawn in
// one call for each stretch of pieces that share a texture.
class DrawList {
public:
    void clear();
    bool empty() const { return vertices_.empty(); }
    size_t pieces() const { return pieces_.size(); }
    // Appends one piece; `opaque`, when known, is where its pixels are all opaque.
    void add(std::span<const ScreenVertex> triangles, TextureRef texture, OpaqueArea opaque = {});
    // Draws pieces [from, to).
    void draw(RenderDevice& device, size_t from, size_t to) const;
    void draw(RenderDevice& device) const { draw(device, 0, pieces()); }
    // Makes this list a copy of pieces [from, to) of `other`.
    void assign(const DrawList& other, size_t from, size_t to);
    // Appends a copy of piece `i` of `other`.
    void append(const DrawList& other, size_t i);

    // Whether piece `i` gives the same pixels as piece `j` of `other`: the same triangles and the same
    // texture at the same revision. A rendered picture can change behind its handle, so a piece
    // that samples one is never the same as another.
    bool samePiece(size_t i, const DrawList& other, size_t j) const;
    // Whether pieces [from, to) are the same, piece for piece, as the whole of `other`.
    bool samePieces(size_t from, size_t to, const DrawList& other) const;

    // The screen rectangle the triangles of pieces [from, to) lie in, and the pixels they cover
    // counted once for every triangle (overdraw included).
    struct Extent {
        glm::vec2 min{0.0f}, max{0.0f};
        double coveredPixels = 0.0;
        double boxPixels() const { return static_cast<double>((max.x - min.x) * (max.y - min.y)); }
    };
    Extent extent(size_t from, size_t to) const;
    // Whether one of pieces [from, to) paints opaque pixels over all of the rectangle [low, high],
    // so that nothing drawn before it shows there.
    bool hides(size_t from, size_t to, glm::vec2 low, glm::vec2 high) const;

private:
    struct Piece {
        size_t first = 0, count = 0;
        TextureRef texture;
        uint64_t imageId = 0, imageRevision = 0;
        OpaqueArea opaque;  // follows from the triangles, so two same pieces have the same one
    };
    std::vector<ScreenVertex> vertices_;
    std::vector<Piece> pieces_;
};

// Draws the parts of the UI that stay still from pictures of them. Each frame's draw list is
// held against the last one's: the pieces that are the same at its start (below whatever moves)
// and at its end (above it) stand still. When what moves is small (a bobbing title, a ticking
// counter), the whole UI is kept as one picture and only the rectangle where the moving pieces
// were and are is drawn again into it, every piece that reaches that rectangle in turn, clipped
// to it; the picture is then laid over the scene in one call. When what moves is large, the still
// parts below and above it get a picture each and the pieces in between are drawn as they are. A
// picture is kept only when the triangles it holds cover more pixels than its rectangle, so a
// small still part is never slower for it. Blending is "over", which groups either way, so the
// pictures give the same frame as drawing every piece in turn.
class StillLayer {
public:
    StillLayer();
    ~StillLayer();

    // Draws `frame` over the bound `screen`. Keeps the list for comparison with the next frame
    // (`frame` is left with the older one's storage, to refill without allocating).
    // `coverEnd`, when not 0: one of the pieces before it covers the whole screen with opaque
    // pixels (a page's background), so a picture that holds it hides whatever lies under it.
    void present(RenderDevice& device, const RenderTexture& screen, DrawList& frame, size_t coverEnd = 0);
    // How many pieces the last frame took from pictures (tests and benchmarks).
    size_t lastPiecesFromPictures() const { return fromPictures_; }

private:
    struct Picture {
        std::unique_ptr<RenderTexture> texture;
        DrawList drawn;
        bool valid = false;
    };
    void show(Picture& picture, RenderDevice& device, const RenderTexture& screen, const DrawList& frame,
              size_t from, size_t to, bool opaque);
    // The whole UI from one picture, patched where pieces [from, to) moved; false when that part
    // is too large for it (or the picture would not pay).
    bool patchWhole(RenderDevice& device, const RenderTexture& screen, const DrawList& frame, size_t from,
                    size_t to, size_t lastTo, bool opaque);
    void ensureSize(Picture& picture, const RenderTexture& screen);
    void lay(RenderDevice& device, const RenderTexture& screen, const Picture& picture, glm::vec2 min,
             glm::vec2 max, bool opaque);

    DrawList last_;
    Picture below_, above_, whole_;
    DrawList patch_;
    size_t fromPictures_ = 0;
    std::vector<ScreenVertex> quad_;
};

}  // namespace engine::ui
