#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine {

// The 32 named object layers. Physics uses them for its collision matrix; scene files name them.
class Layers {
public:
    static constexpr int kCount = 32;

    Layers() {
        names_[0] = "Default";
        names_[1] = "TransparentFX";
        names_[2] = "Ignore Raycast";
        names_[4] = "Water";
        names_[5] = "UI";
    }
    // The index of a named layer, or -1.
    int index(std::string_view name) const {
        for (int i = 0; i < kCount; ++i)
            if (!names_[static_cast<size_t>(i)].empty() && names_[static_cast<size_t>(i)] == name) return i;
        return -1;
    }
    const std::string& name(int index) const { return names_.at(static_cast<size_t>(index)); }
    // Names a free layer and returns its index (the existing one when the name is taken).
    int add(std::string_view name) {
        if (int existing = index(name); existing >= 0) return existing;
        for (int i = 8; i < kCount; ++i)
            if (names_[static_cast<size_t>(i)].empty()) {
                names_[static_cast<size_t>(i)] = std::string(name);
                return i;
            }
        return -1;
    }

private:
    std::array<std::string, kCount> names_;
};

}  // namespace engine
