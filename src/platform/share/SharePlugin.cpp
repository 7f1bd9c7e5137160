/*
 * Holds the process's one share plugin and swaps it on request. A caller opens a class by name and
 * calls a method on the handle; the default plugin throws at the opening, while the share sheet's
 * accepts one class name and runs its stored function.
 */
#include "platform/share/SharePlugin.h"

namespace platform {
namespace {

class NoSharePlugin final : public SharePlugin {
public:
    std::unique_ptr<Handle> open(const std::string& className) override {
        throw PluginError("no share plugin on this platform: class '" + className + "' not found");
    }
};

class ShareSheetHandle final : public SharePlugin::Handle {
public:
    explicit ShareSheetHandle(const std::function<void()>& share) : share_(share) {}
    void callStatic(const std::string& method, int /*argument*/) override {
        if (method != "shareIt") throw PluginError("the share plugin has no method '" + method + "'");
        share_();
    }

private:
    // Borrowed from the plugin that opened this handle, so the handle must not outlive that
    // plugin.
    const std::function<void()>& share_;
};

std::unique_ptr<SharePlugin>& current() {
    static std::unique_ptr<SharePlugin> plugin = std::make_unique<NoSharePlugin>();
    return plugin;
}

}  // namespace

ShareSheetPlugin::ShareSheetPlugin(std::string className, std::function<void()> share)
    : className_(std::move(className)), share_(std::move(share)) {}

std::unique_ptr<SharePlugin::Handle> ShareSheetPlugin::open(const std::string& className) {
    if (className != className_) throw PluginError("share plugin class '" + className + "' not found");
    return std::make_unique<ShareSheetHandle>(share_);
}

SharePlugin& sharePlugin() { return *current(); }

std::unique_ptr<SharePlugin> setSharePlugin(std::unique_ptr<SharePlugin> plugin) {
    std::unique_ptr<SharePlugin> previous = std::move(current());
    // Null becomes the default plugin, so sharePlugin() has an object to dereference.
    current() = plugin ? std::move(plugin) : std::make_unique<NoSharePlugin>();
    return previous;
}

}  // namespace platform
