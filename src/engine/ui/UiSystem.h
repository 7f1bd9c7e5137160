#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/render/Renderer.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace engine {
class Texture;
}

namespace engine::ui {

class Button;
class FontLibrary;

// Lays the canvases out, hands the pointer to buttons (from the top, at the start of each frame,
// on what the player saw last) and draws the UI over every camera as the renderer's overlay.
// Texts are drawn with SDL_ttf only when there are pixels to draw.
class UiSystem : public System, public RenderOverlay {
public:
    // Fonts are looked up under `assetsDir`.
    explicit UiSystem(std::filesystem::path assetsDir);
    ~UiSystem() override;

    // The running engine's UI, or null.
    static UiSystem* current();

    void beginFrame() override;
    void drawOverlay(RenderDevice& device, const RenderTexture& screen) override;
    bool coversScreen(const RenderTexture& screen) override;

    // True when something that takes the pointer is at this screen point: game code checks it so
    // a tap on a button does not also act on the scene behind it.
    bool isOverUi(glm::vec2 screenPoint) const;
    // The button the pointer went down on and still holds, if any.
    Button* heldButton() const { return held_.get(); }
    // The layout of the frame's start (or, asked in a frame that had no use for it, of now).
    const UiLayout& layout() const;

    FontLibrary& fonts();
    // How many of the last frame's pieces came from pictures of the still UI.
    size_t lastPiecesFromPictures() const { return still_.lastPiecesFromPictures(); }

private:
    struct CachedText {
        Ref<const Text> owner;
        std::string text, font;
        int pixelSize = 0, wrapWidth = 0;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        float lineSpacing = 1.0f;
        std::shared_ptr<Texture> image;
        uint64_t lastFrame = 0;
    };
    const Texture* textImage(const UiNode& node);
    // Lays the UI out for drawing on `screen`, once a frame.
    void prepareDrawing(const RenderTexture& screen);
    void buildLayout() const;

    std::filesystem::path assetsDir_;
    std::unique_ptr<FontLibrary> fonts_;
    mutable UiLayout layout_;
    mutable bool layoutStale_ = true;
    UiLayout drawLayout_;
    uint64_t drawLayoutFrame_ = 0;  // the drawing frame drawLayout_ was built for
    glm::ivec2 drawLayoutSize_{0, 0};
    size_t firstVisible_ = 0;
    bool covered_ = false;
    Ref<Button> held_;
    std::map<const Text*, CachedText> texts_;
    std::vector<std::string> reportedFonts_;
    uint64_t drawFrame_ = 0;
    std::vector<ScreenVertex> shapes_;
    DrawList frameList_;
    StillLayer still_;
};

// Whether the running engine's pointer is over the UI (false with no UI).
bool pointerOverUi();

}  // namespace engine::ui
