#pragma once

#include <string>
#include <vector>

#include "Synth.h"

namespace soundgen {

struct Sound {
    std::string file;
    Track track;
};

// Every sound the game plays, in the order of its sound slots (music first), then the
// collectors' water.
std::vector<Sound> makeAllSounds();

}  // namespace soundgen
