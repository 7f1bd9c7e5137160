#pragma once

#include <sstream>
#include <string>

namespace engine {

// A number as a person would write it in a scene file ("0", "2.5"), for messages.
inline std::string formatNumber(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace engine
