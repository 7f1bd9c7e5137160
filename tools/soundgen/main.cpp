// Writes the game's sound files into a folder:  soundgen <folder>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "Sounds.h"
#include "Wav.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen <output folder>\n");
        // Wrong usage exits with 2, a failure while working with 1.
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        // Creates missing parent folders too, and accepts a folder that already exists.
        std::filesystem::create_directories(folder);
        // The whole list is built before the first file is written; a failed write ends the run
        // but leaves earlier files in place.
        for (const auto& sound : soundgen::makeAllSounds()) {
            soundgen::writeWav(folder / sound.file, sound.track.samples(), soundgen::kRate);
            std::printf("%-20s %6.2f s\n", sound.file.c_str(), sound.track.seconds());
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
}
