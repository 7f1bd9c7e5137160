#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace platform {

// A share plugin class or method that is missing, or a call of it that failed.
class PluginError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The platform's share plugin: a class found by name whose static methods start a share of the
// game. What it shares is its own.
class SharePlugin {
public:
    // An open handle on a plugin class; the class is released when the handle goes.
    class Handle {
    public:
        virtual ~Handle() = default;
        // Throws PluginError when the method is missing or the call fails.
        virtual void callStatic(const std::string& method, int argument) = 0;
    };

    virtual ~SharePlugin() = default;
    // Throws PluginError when the class is missing on this device.
    virtual std::unique_ptr<Handle> open(const std::string& className) = 0;
};

// The desktop's plugin: one class whose "shareIt" starts `share` (the game's share through the
// share sheet, which on the desktop puts the message on the clipboard).
class ShareSheetPlugin final : public SharePlugin {
public:
    ShareSheetPlugin(std::string className, std::function<void()> share);
    std::unique_ptr<Handle> open(const std::string& className) override;

private:
    std::string className_;
    std::function<void()> share_;
};

// The current plugin; by default none is there, and opening any class fails.
SharePlugin& sharePlugin();
// Replaces the plugin; null restores the default. Returns the previous one.
std::unique_ptr<SharePlugin> setSharePlugin(std::unique_ptr<SharePlugin> plugin);

}  // namespace platform
