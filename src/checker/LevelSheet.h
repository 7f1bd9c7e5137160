#pragma once

#include <filesystem>
#include <vector>

namespace app {

struct LevelReport;

// The contact sheet for level designers: each checked level as it stands before the first move,
// small, in rows of six, under it its number, the stars its best run was given, how many of its
// orders win and the mechanics its set-up shows. Written as a PNG; an OpenGL context must be
// current. Throws std::runtime_error naming the file when it cannot be written.
void drawSheet(const std::vector<LevelReport>& reports, const std::filesystem::path& file);

}  // namespace app
