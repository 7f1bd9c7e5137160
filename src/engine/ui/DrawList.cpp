/*
 * Keeps the UI's triangles in one vertex array cut into pieces, and uses the previous frame's list
 * to avoid drawing again what stood still. StillLayer::present counts the equal pieces at both
 * ends of the two lists, then tries to keep everything in one picture through patchWhole. When
 * that declines, show handles the still runs below and above, with the moving pieces drawn
 * directly between them. A picture carries a copy of the pieces it was drawn from and is reused
 * only while that copy matches. Code that binds a picture as target binds the screen again before
 * lay puts the picture on it.
 */
#include "engine/ui/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace engine::ui {

void DrawList::clear() {
    vertices_.clear();
    pieces_.clear();
}

// The shape is convex, so testing the four corners settles it for the whole rectangle.
bool OpaqueArea::contains(glm::vec2 low, glm::vec2 high) const {
    if (empty() || low.x < min.x || low.y < min.y || high.x > max.x || high.y > max.y) return false;
    // A corner of the rectangle that lies in a rounded corner's square must lie within its circle.
    const float r = std::min(radius, 0.5f * std::min(max.x - min.x, max.y - min.y));
    for (const glm::vec2 p : {low, high, glm::vec2(low.x, high.y), glm::vec2(high.x, low.y)}) {
        // Clamping gives the nearest circle centre, or the point itself when it is outside the
        // corner squares. With an area of 0..100 and radius 20, the point (2, 2) goes to (20, 20):
        // its squared distance 648 exceeds 400, so it is outside. The point (10, 10) gives 200 and
        // passes. The cap on r keeps each clamp's lower bound from passing its upper one.
        const glm::vec2 centre(std::clamp(p.x, min.x + r, max.x - r), std::clamp(p.y, min.y + r, max.y - r));
        if (glm::dot(p - centre, p - centre) > r * r) return false;
    }
    return true;
}

void DrawList::add(std::span<const ScreenVertex> triangles, TextureRef texture, OpaqueArea opaque) {
    if (triangles.empty()) return;
    Piece piece;
    piece.first = vertices_.size();
    piece.count = triangles.size();
    piece.texture = texture;
    piece.opaque = opaque;
    // Recorded now, so that a later comparison notices a changed image even though the pointer is
    // the same.
    if (texture.image) {
        piece.imageId = texture.image->id();
        piece.imageRevision = texture.image->revision();
    }
    pieces_.push_back(piece);
    vertices_.insert(vertices_.end(), triangles.begin(), triangles.end());
}

void DrawList::draw(RenderDevice& device, size_t from, size_t to) const {
    to = std::min(to, pieces_.size());
    // Neighbouring pieces that sample the same texture lie side by side: one call for them all.
    for (size_t i = from; i < to;) {
        size_t j = i + 1;
        while (j < to && pieces_[j].texture.image == pieces_[i].texture.image &&
               pieces_[j].texture.picture == pieces_[i].texture.picture)
            ++j;
        // Pieces lie in the vertex array in order and without gaps, so a run is a single span:
        // pieces of 6, 6 and 12 vertices with one texture go out as one call of 24.
        const size_t end = pieces_[j - 1].first + pieces_[j - 1].count;
        device.drawScreenTriangles(
            std::span<const ScreenVertex>(vertices_).subspan(pieces_[i].first, end - pieces_[i].first), pieces_[i].texture);
        i = j;
    }
}

// `other` must be a different list, since clear() runs before anything is read from it.
void DrawList::assign(const DrawList& other, size_t from, size_t to) {
    clear();
    for (size_t i = from; i < to && i < other.pieces_.size(); ++i) append(other, i);
}

void DrawList::append(const DrawList& other, size_t i) {
    Piece piece = other.pieces_[i];
    // Only the offset is new. The image id and revision stay as recorded when the piece was first
    // added, which is what samePiece needs to compare.
    piece.first = vertices_.size();
    pieces_.push_back(piece);
    const auto begin = other.vertices_.begin() + static_cast<std::ptrdiff_t>(other.pieces_[i].first);
    vertices_.insert(vertices_.end(), begin, begin + static_cast<std::ptrdiff_t>(piece.count));
}

bool DrawList::samePiece(size_t i, const DrawList& other, size_t j) const {
    const Piece& a = pieces_[i];
    const Piece& b = other.pieces_[j];
    if (a.texture.picture || b.texture.picture) return false;
    if (a.count != b.count || a.texture.image != b.texture.image || a.imageId != b.imageId ||
        a.imageRevision != b.imageRevision)
        return false;
    static_assert(sizeof(ScreenVertex) == 8 * sizeof(float), "vertices are compared as plain bytes");
    // add() refuses empty pieces, so both first indices are valid. Vertices that are equal in
    // value but differ in bytes (0 and -0) merely count as changed and cost a redraw.
    return std::memcmp(&vertices_[a.first], &other.vertices_[b.first], a.count * sizeof(ScreenVertex)) == 0;
}

bool DrawList::samePieces(size_t from, size_t to, const DrawList& other) const {
    if (to - from != other.pieces_.size()) return false;
    for (size_t i = from; i < to; ++i)
        if (!samePiece(i, other, i - from)) return false;
    return true;
}

DrawList::Extent DrawList::extent(size_t from, size_t to) const {
    Extent e;
    bool any = false;
    for (size_t i = from; i < to && i < pieces_.size(); ++i) {
        const Piece& piece = pieces_[i];
        for (size_t k = piece.first; k + 2 < piece.first + piece.count; k += 3) {
            const glm::vec2 a = vertices_[k].position, b = vertices_[k + 1].position, c = vertices_[k + 2].position;
            // Half the cross product is the triangle's area. A 10 x 10 quad adds 50 + 50 = 100;
            // two of them stacked give 200 covered pixels in a box of 100, and that surplus is
            // what makes a picture pay.
            e.coveredPixels += 0.5 * std::abs(static_cast<double>((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)));
            const glm::vec2 low = glm::min(a, glm::min(b, c)), high = glm::max(a, glm::max(b, c));
            e.min = any ? glm::min(e.min, low) : low;
            e.max = any ? glm::max(e.max, high) : high;
            any = true;
        }
    }
    return e;
}

// One piece has to cover the rectangle alone; two opaque pieces that cover it only together do not
// count.
bool DrawList::hides(size_t from, size_t to, glm::vec2 low, glm::vec2 high) const {
    for (size_t i = from; i < to && i < pieces_.size(); ++i)
        if (pieces_[i].opaque.contains(low, high)) return true;
    return false;
}

// Defined here because the header only forward-declares RenderTexture, and destroying the
// unique_ptr in Picture needs the complete type.
StillLayer::StillLayer() = default;
StillLayer::~StillLayer() = default;

namespace {

// A rectangle in whole pixels inside a screen of `size`.
void snapInside(DrawList::Extent& e, glm::vec2 size) {
    // Rounds outwards, so 10.3..20.2 becomes 10..21 and no partly covered pixel is lost. A
    // rectangle wholly off the screen collapses to no area.
    e.min = glm::clamp(glm::floor(e.min), glm::vec2(0.0f), size);
    e.max = glm::clamp(glm::ceil(e.max), glm::vec2(0.0f), size);
}

bool overlaps(const DrawList::Extent& a, glm::vec2 min, glm::vec2 max) {
    return a.min.x < max.x && min.x < a.max.x && a.min.y < max.y && min.y < a.max.y;
}

}  // namespace

void StillLayer::present(RenderDevice& device, const RenderTexture& screen, DrawList& frame, size_t coverEnd) {
    fromPictures_ = 0;
    const size_t n = frame.pieces(), m = last_.pieces();
    size_t below = 0;
    while (below < n && below < m && frame.samePiece(below, last_, below)) ++below;
    // The bounds n - below and m - below keep a piece from being counted in both runs. If the last
    // frame had three identical pieces and this one has two, below is 2 and above stays 0.
    size_t above = 0;
    while (above < n - below && above < m - below && frame.samePiece(n - 1 - above, last_, m - 1 - above)) ++above;

    if (below + above > 0 && patchWhole(device, screen, frame, below, n - above, m - above, coverEnd > 0)) {
        // Only the way in use keeps valid pictures; after a switch, the other way draws its
        // pictures anew.
        below_.valid = above_.valid = false;
    } else {
        whole_.valid = false;
        // The lower picture is opaque only if it holds every piece before coverEnd, the covering
        // one among them. The upper picture lies over the moving pieces and must let them show.
        show(below_, device, screen, frame, 0, below, coverEnd > 0 && below >= coverEnd);
        frame.draw(device, below, n - above);
        show(above_, device, screen, frame, n - above, n, false);
    }
    // Swapped last, because the calls above still read last_ as the previous frame.
    std::swap(frame, last_);
}

void StillLayer::ensureSize(Picture& picture, const RenderTexture& screen) {
    if (picture.texture && picture.texture->width() == screen.width() && picture.texture->height() == screen.height())
        return;
    picture.texture = std::make_unique<RenderTexture>(screen.width(), screen.height(), false);
    picture.valid = false;
}

bool StillLayer::patchWhole(RenderDevice& device, const RenderTexture& screen, const DrawList& frame, size_t from,
                            size_t to, size_t lastTo, bool opaque) {
    const glm::vec2 size(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
    DrawList::Extent all = frame.extent(0, frame.pieces());
    snapInside(all, size);
    if (all.coveredPixels <= all.boxPixels()) return false;
    // Where the moving pieces are now and where they were.
    const bool movesNow = from < to, movedBefore = from < lastTo;
    DrawList::Extent now = frame.extent(from, to), before = last_.extent(from, lastTo);
    // An empty range has a zero rectangle at the origin, so the two are joined only when both hold
    // pieces; otherwise the result would stretch to the screen's corner.
    DrawList::Extent dirty = movesNow ? now : before;
    if (movesNow && movedBefore) {
        dirty.min = glm::min(now.min, before.min);
        dirty.max = glm::max(now.max, before.max);
    }
    snapInside(dirty, size);
    bool anyDirty = (movesNow || movedBefore) && dirty.max.x > dirty.min.x && dirty.max.y > dirty.min.y;
    // What moves wholly under an opaque face that stands still above it (a title bobbing under a
    // pop-up) changes no pixel: the picture stays as it is.
    if (anyDirty && frame.hides(to, frame.pieces(), dirty.min, dirty.max)) anyDirty = false;
    // The limit is a quarter of the screen: 518400 pixels at 1080 x 1920. Every refusal comes
    // before whole_ is touched, so present can fall back freely.
    if (anyDirty && dirty.boxPixels() * 4.0 > static_cast<double>(size.x * size.y)) return false;

    ensureSize(whole_, screen);
    // The picture must show the last frame for a patch to bring it up to this one.
    if (!whole_.valid || !last_.samePieces(0, last_.pieces(), whole_.drawn)) {
        device.bindTarget(*whole_.texture);
        device.clear(Color::clear(), false);
        frame.draw(device);
        device.bindTarget(screen);
    } else if (anyDirty) {
        device.bindTarget(*whole_.texture);
        // snapInside has already made the corners whole, so the conversion to integers loses
        // nothing.
        const glm::ivec2 low(dirty.min), high(dirty.max);
        device.setClip(glm::ivec4(low.x, low.y, high.x - low.x, high.y - low.y));
        device.clear(Color::clear(), false);
        // The pieces that reach the rectangle, gathered so that neighbours with one texture share a call.
        patch_.clear();
        // Pieces are taken in list order, since blending depends on it.
        for (size_t i = 0; i < frame.pieces(); ++i)
            if (overlaps(frame.extent(i, i + 1), dirty.min, dirty.max)) patch_.append(frame, i);
        patch_.draw(device);
        // Lifted before drawing to the screen again, because the quad laid below can reach past
        // the patched rectangle.
        device.setClip(std::nullopt);
        device.bindTarget(screen);
    }
    // Recorded even when nothing was redrawn: a piece may have moved unseen under an opaque face,
    // and the next frame compares last_ with this copy.
    whole_.drawn.assign(frame, 0, frame.pieces());
    whole_.valid = true;
    lay(device, screen, whole_, all.min, all.max, opaque);
    fromPictures_ = frame.pieces() - (to - from);
    return true;
}

void StillLayer::lay(RenderDevice& device, const RenderTexture& screen, const Picture& picture, glm::vec2 min,
                     glm::vec2 max, bool opaque) {
    const glm::vec2 size(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
    // Pictures have the screen's size, so a pixel position divided by that size is its texture
    // coordinate. On a 1000 x 2000 screen, (100, 200) samples (0.1, 0.1).
    const glm::vec2 uvMin = min / size, uvMax = max / size;
    const Color white = Color::white();
    const ScreenVertex a{min, uvMin, white}, b{{max.x, min.y}, {uvMax.x, uvMin.y}, white}, c{max, uvMax, white},
        d{{min.x, max.y}, {uvMin.x, uvMax.y}, white};
    quad_.assign({a, b, c, a, c, d});
    device.drawLayer(quad_, *picture.texture, opaque);
}

void StillLayer::show(Picture& picture, RenderDevice& device, const RenderTexture& screen, const DrawList& frame,
                      size_t from, size_t to, bool opaque) {
    if (from == to) return;
    // The picture's rectangle in whole pixels, inside the screen.
    DrawList::Extent e = frame.extent(from, to);
    const glm::vec2 size(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
    snapInside(e, size);
    // Without overdraw, laying a picture would touch at least as many pixels as the pieces
    // themselves do.
    if (e.coveredPixels <= e.boxPixels()) {
        frame.draw(device, from, to);
        return;
    }
    ensureSize(picture, screen);
    // Unlike whole_, this picture is never patched: one changed piece, or a different number of
    // them, redraws it completely.
    if (!picture.valid || !frame.samePieces(from, to, picture.drawn)) {
        device.bindTarget(*picture.texture);
        device.clear(Color::clear(), false);
        frame.draw(device, from, to);
        device.bindTarget(screen);
        picture.drawn.assign(frame, from, to);
        picture.valid = true;
    }
    lay(device, screen, picture, e.min, e.max, opaque);
    fromPictures_ += to - from;
}

}  // namespace engine::ui
