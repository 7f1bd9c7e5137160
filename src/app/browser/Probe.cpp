/*
 * Answers questions from the page's scripts about the running game. The exported C functions at
 * the end pass nearly all of them to one shared Probe, which looks things up in the engine that
 * attach gave it. Before attach, lookups answer false, zero or the caller's fallback instead of
 * failing. Frame times gather in a buffer that a read empties, while downloads stay in a map under
 * the number handed out at their start.
 */
#include "app/browser/Probe.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiSystem.h"
#include "platform/browser/PersistentFolder.h"
#include "platform/store/KeyValueStore.h"

namespace app::browser {
namespace {

// A point of the game's picture (pixels, y up) on the page (CSS pixels, y down).
void toPage(const engine::Screen& screen, glm::vec2 picture, double& x, double& y) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    // The canvas can be shown at another size than the window's pixels: 1600 pixels across 800 CSS
    // pixels give 0.5. A width of zero would divide by zero, so the scale is then 1.
    const double scale = screen.windowWidth() > 0 ? cssWidth / screen.windowWidth() : 1.0;
    x = (picture.x + screen.x()) * scale;
    // The picture's offset is added before the flip, as both count up from the bottom. With a
    // window 1000 high, an offset of 100, a point at 300 and a scale of 0.5, y is (1000 - 400) *
    // 0.5 = 300.
    y = (screen.windowHeight() - (picture.y + screen.y())) * scale;
}

// The first live camera that draws the object's layer.
const engine::Camera* cameraFor(const engine::GameObject& object) {
    // The mask holds one bit for each layer: an object on layer 5 needs the bit 1 << 5, which is
    // 32.
    for (const engine::Camera* camera : engine::Camera::live())
        if (camera->enabled() && camera->gameObject().activeInHierarchy() && (camera->cullingMask & (1 << object.layer())))
            return camera;
    return nullptr;
}

}  // namespace

Probe& probe() {
    static Probe instance;
    return instance;
}

// Keeps a bare pointer without owning it, so the engine has to outlive every later question.
void Probe::attach(engine::Engine& engine) { engine_ = &engine; }

// The frame count goes on rising when times are dropped or read. Dropping 1800 entries in one go
// keeps the shift of the vector rare, instead of paying for it on every frame once it is full.
void Probe::frameDone(double milliseconds) {
    ++frames_;
    // Kept for whoever measures; a page nobody reads keeps the last minute's worth.
    if (frameTimes_.size() >= 3600) frameTimes_.erase(frameTimes_.begin(), frameTimes_.begin() + 1800);
    frameTimes_.push_back(milliseconds);
}

bool Probe::locate(const std::string& path, double& x, double& y) const {
    if (!engine_) return false;
    const engine::GameObject* object = engine_->find(path);
    if (!object || !object->activeInHierarchy()) return false;
    // The UI layout is tried first because its nodes carry their own matrix to the screen; an
    // object without a node there is placed through a camera instead.
    if (const auto* ui = engine_->system<engine::ui::UiSystem>()) {
        for (const engine::ui::UiNode& node : ui->layout().nodes()) {
            if (node.object != object) continue;
            // The third coordinate of 1 lets the matrix's translation take effect; with 0 the
            // centre would only be turned and scaled.
            const glm::vec3 centre = node.toScreen * glm::vec3(node.rect.center(), 1.0f);
            toPage(engine_->screen(), glm::vec2(centre), x, y);
            return true;
        }
    }
    const engine::Camera* camera = cameraFor(*object);
    if (!camera) return false;
    // The point is not tested against the picture's edges, so the answer can lie outside the
    // canvas.
    toPage(engine_->screen(), glm::vec2(camera->worldToScreenPoint(object->transform().position())), x, y);
    return true;
}

bool Probe::shown(const std::string& path) const {
    const engine::GameObject* object = engine_ ? engine_->find(path) : nullptr;
    return object && object->activeInHierarchy();
}

int Probe::storedInt(const std::string& key, int fallback) const {
    return engine_ ? engine_->store().getInt(key, fallback) : fallback;
}

double Probe::gameTime() const { return engine_ ? engine_->clock().time() : 0.0; }

int Probe::startDownload(const std::string& url, bool image) {
    if (!client_) client_ = std::make_unique<platform::http::Client>();
    // Numbers run 1, 2, 3 from the map's size. They stay unique only because no entry is ever
    // removed.
    const int id = static_cast<int>(downloads_.size()) + 1;
    downloads_.emplace(id, client_->get(url, image ? platform::http::Kind::Image : platform::http::Kind::Document));
    return id;
}

std::string Probe::downloadResult(int id) const {
    const auto it = downloads_.find(id);
    // An unknown number and a running download both give the empty string, so a caller that waits
    // on a wrong number waits for ever.
    if (it == downloads_.end() || !it->second.done()) return {};
    const platform::http::Response& r = it->second.response();
    // The error goes last, so a bar inside its text does not shift the fields before it.
    return std::string(platform::http::toString(r.outcome)) + "|" + std::to_string(r.status) + "|" +
           std::to_string(r.body.size()) + "|" + r.error;
}

std::string Probe::takeFrameTimes() {
    std::string json = "[";
    char number[32];
    for (size_t i = 0; i < frameTimes_.size(); ++i) {
        // The comma goes before every number but the first: 16.7 and 17 give [16.700,17.000].
        std::snprintf(number, sizeof number, "%s%.3f", i ? "," : "", frameTimes_[i]);
        json += number;
    }
    frameTimes_.clear();
    return json + "]";
}

}  // namespace app::browser

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* pinflow_probe_locate(const char* path) {
    // Static so that the returned pointer stays good after the return. The next call overwrites
    // the text, so the script has to copy it first; an empty text means the object was not
    // located.
    static std::string answer;
    double x = 0, y = 0;
    answer.clear();
    if (app::browser::probe().locate(path, x, y)) {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f,%.2f", x, y);
        answer = text;
    }
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE int pinflow_probe_shown(const char* path) { return app::browser::probe().shown(path) ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE int pinflow_probe_int(const char* key, int fallback) {
    return app::browser::probe().storedInt(key, fallback);
}

EMSCRIPTEN_KEEPALIVE long pinflow_probe_frames() { return app::browser::probe().frames(); }

EMSCRIPTEN_KEEPALIVE double pinflow_probe_time() { return app::browser::probe().gameTime(); }

EMSCRIPTEN_KEEPALIVE int pinflow_probe_download(const char* url, int image) {
    return app::browser::probe().startDownload(url, image != 0);
}

EMSCRIPTEN_KEEPALIVE const char* pinflow_probe_download_result(int id) {
    static std::string answer;
    answer = app::browser::probe().downloadResult(id);
    return answer.c_str();
}

// Asks the persistent folder directly, so it needs no attached engine.
EMSCRIPTEN_KEEPALIVE int pinflow_probe_saving() { return platform::browser::flushing() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE const char* pinflow_probe_frame_times() {
    static std::string answer;
    answer = app::browser::probe().takeFrameTimes();
    return answer.c_str();
}

}  // extern "C"
