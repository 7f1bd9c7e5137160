/*
 * Synthesises the game's sounds from sines and noise, with no recorded material. Each function
 * creates a Track, adds short voices to it at given start times, and scales the finished mix with
 * normalize(). A voice is a function of the seconds since its own start. The looping tracks are
 * created with true and skip fadeEdges(), which the one-shot sounds call before scaling.
 * makeAllSounds() pairs each result with its file name.
 */
#include "Sounds.h"

#include <array>
#include <cmath>

namespace soundgen {
namespace {

// A kick: a sine that drops in pitch.
double kick(double t) {
    // The phase is the integral of a falling frequency, 50 + 90 * exp(-30t), so the pitch slides
    // from 140 Hz towards 50 Hz without a jump. Putting that frequency straight into sin(2 * pi *
    // f * t) would give a different slide.
    const double phase = 2.0 * kPi * (50.0 * t + 90.0 * (1.0 - std::exp(-t * 30.0)) / 30.0);
    return std::sin(phase) * pluck(t, 0.002, 22.0);
}

// Ten seconds at 96 beats a minute: four bars of C, G, A minor and F, then round again.
Track music() {
    // One beat is 0.625 seconds, so 16 beats make exactly ten and a bar takes 2.5.
    constexpr double beat = 60.0 / 96.0;
    constexpr double eighth = beat / 2.0;
    Track track(16 * beat, true);
    Noise noise(7);

    // Notes are numbered in semitones, 12 to the octave. The chords are arranged so that no voice
    // moves more than four semitones from one bar to the next, including the step from the last
    // bar back to the first.
    const std::array<std::array<int, 3>, 4> chords = {
        {{60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65}}};
    const std::array<int, 4> roots = {36, 43, 45, 41};
    const std::array<std::array<int, 8>, 4> melody = {{{76, 79, 84, 79, 76, 74, 72, 74},
                                                       {74, 79, 83, 79, 74, 71, 74, 79},
                                                       {76, 81, 84, 81, 79, 76, 72, 76},
                                                       {77, 81, 84, 81, 79, 77, 76, 74}}};
    for (int bar = 0; bar < 4; ++bar) {
        const double barStart = bar * 4 * beat;
        for (int note : chords[static_cast<size_t>(bar)]) {
            const double hz = noteHz(note);
            // The chord is added for 0.6 seconds more than its bar, so it overlaps the chord that
            // follows.
            track.add(barStart, 4 * beat + 0.6, [hz](double t) {
                return 0.05 * pad(t, hz) * gate(t, 0.35, 4 * beat - 0.1, 0.6);
            });
        }
        const double bassHz = noteHz(roots[static_cast<size_t>(bar)]);
        // Bass notes fall 0, 1.5, 2 and 3.5 beats into the bar, which is 0, 0.94, 1.25 and 2.19
        // seconds.
        for (double at : {0.0, 1.5 * beat, 2.0 * beat, 3.5 * beat}) {
            track.add(barStart + at, beat, [bassHz](double t) {
                const double w = 2.0 * kPi * bassHz * t;
                return 0.28 * (std::sin(w) + 0.2 * std::sin(3.0 * w)) * pluck(t, 0.01, 5.0);
            });
        }
        for (int i = 0; i < 8; ++i) {
            const double hz = noteHz(melody[static_cast<size_t>(bar)][static_cast<size_t>(i)]);
            // Notes on the beat are louder than those between beats.
            const double accent = i % 2 == 0 ? 0.22 : 0.16;
            track.add(barStart + i * eighth, 1.2,
                      [hz, accent](double t) { return accent * mallet(t, hz, 4.5); });
        }
        // Kicks fall on beats 0 and 2 of the bar, while the shaker plays half a beat after every
        // beat.
        for (int b = 0; b < 4; ++b) {
            if (b % 2 == 0)
                track.add(barStart + b * beat, 0.25, [](double t) { return 0.35 * kick(t); });
            // A soft shaker on the off-beats.
            track.add(barStart + (b + 0.5) * beat, 0.06,
                      [&noise](double t) { return 0.05 * noise.next() * pluck(t, 0.003, 60.0); });
        }
    }
    // The factors in the voices set only their balance with each other; the overall level is set
    // here, once all the layers are in.
    track.normalize(0.7);
    return track;
}

Track button() {
    Track track(0.06, false);
    Noise noise(11);
    track.add(0.0, 0.06, [&noise](double t) {
        // The same kind of pitch slide as in kick(), here from 1800 Hz down towards 1200 Hz.
        const double phase = 2.0 * kPi * (1200.0 * t + 600.0 * (1.0 - std::exp(-t * 80.0)) / 80.0);
        return 0.6 * std::sin(phase) * pluck(t, 0.001, 90.0) +
               0.15 * noise.next() * pluck(t, 0.0005, 600.0);
    });
    track.fadeEdges(0.002);
    track.normalize(0.6);
    return track;
}

// A rising arpeggio into a bright held chord.
Track levelComplete() {
    Track track(1.8, false);
    const std::array<int, 4> arpeggio = {72, 76, 79, 84};
    for (size_t i = 0; i < arpeggio.size(); ++i) {
        const double hz = noteHz(arpeggio[i]);
        // Notes start 0.11 seconds apart but last 0.9, so the arpeggio rings together as it
        // climbs.
        track.add(0.11 * static_cast<double>(i), 0.9,
                  [hz](double t) { return 0.3 * mallet(t, hz, 5.0); });
    }
    for (int note : {72, 76, 79, 84, 88}) {
        const double hz = noteHz(note);
        // Starting at 0.5 and lasting 1.3, the chord ends exactly with the 1.8 second track. Each
        // note also gets a mallet strike an octave higher.
        track.add(0.5, 1.3, [hz](double t) {
            return 0.12 * (pad(t, hz) + 0.8 * mallet(t, hz * 2.0, 3.0)) * gate(t, 0.01, 0.6, 0.7);
        });
    }
    track.fadeEdges(0.01);
    track.normalize(0.75);
    return track;
}

// Four falling notes, the last one long and wobbling.
Track levelFail() {
    Track track(1.7, false);
    const std::array<int, 4> notes = {67, 66, 65, 64};
    for (size_t i = 0; i < notes.size(); ++i) {
        // Subtracting 12 plays the written note an octave lower: 67 sounds as 55.
        const double hz = noteHz(notes[i] - 12);
        const bool last = i + 1 == notes.size();
        const double length = last ? 0.75 : 0.26;
        track.add(0.3 * static_cast<double>(i), length + 0.15, [hz, last, length](double t) {
            // Wobble and bend apply only to the last note; the others keep a steady pitch. Both
            // scale the whole phase, so their effect on the pitch depends on how long the note has
            // been sounding.
            const double wobble = last ? 1.0 + 0.012 * std::sin(2.0 * kPi * 6.0 * t) : 1.0;
            const double bend = last ? 1.0 - 0.03 * std::min(1.0, t / length) : 1.0;
            const double w = 2.0 * kPi * hz * wobble * bend * t;
            // The brass-like "wah": upper harmonics open up after each note's start.
            const double open = std::min(1.0, t / 0.12);
            double v = 0.0;
            // Harmonic h has strength 1/h. The first is at full level at once, and the others rise
            // over 0.12 seconds: at t = 0.06 the third stands at half of 1/3.
            for (int h = 1; h <= 6; ++h) v += std::sin(h * w) / h * (h == 1 ? 1.0 : open);
            return 0.25 * v * gate(t, 0.02, length, 0.12);
        });
    }
    track.fadeEdges(0.01);
    track.normalize(0.5);
    return track;
}

// A small metallic tink with a soft knock under it.
Track pinTap() {
    Track track(0.16, false);
    track.add(0.0, 0.16, [](double t) {
        // The upper two partials are about 1.37 and 2.49 times the lowest. Ratios that are not
        // whole numbers sound like struck metal rather than a musical note.
        const double ring = 0.5 * std::sin(2.0 * kPi * 2100.0 * t) +
                            0.3 * std::sin(2.0 * kPi * 2870.0 * t) +
                            0.15 * std::sin(2.0 * kPi * 5230.0 * t);
        const double knock = 0.6 * std::sin(2.0 * kPi * 190.0 * t) * pluck(t, 0.001, 70.0);
        return ring * pluck(t, 0.001, 32.0) + knock;
    });
    track.fadeEdges(0.003);
    track.normalize(0.6);
    return track;
}

// The pop of a confetti cannon and the sparkle of the paper coming down.
Track celebration() {
    Track track(0.9, false);
    Noise noise(23);
    track.add(0.0, 0.12, [&noise](double t) {
        // Slides from 340 Hz down towards 80 Hz, the low thump under the noise burst.
        const double phase = 2.0 * kPi * (80.0 * t + 260.0 * (1.0 - std::exp(-t * 40.0)) / 40.0);
        return 0.7 * noise.next() * pluck(t, 0.001, 55.0) +
               0.6 * std::sin(phase) * pluck(t, 0.002, 30.0);
    });
    // Separate from the burst's noise, so the number of samples drawn there does not move the
    // sparkles.
    Noise sparkle(5);
    for (int i = 0; i < 14; ++i) {
        // The latest sparkle starts at 0.66 and ends at 0.86, inside the 0.9 second track. The
        // draws happen in a fixed order; adding or swapping one changes all the sparkles after it.
        const double at = 0.06 + sparkle.between(0.0, 0.6);
        const double hz = sparkle.between(2200.0, 4800.0);
        const double level = sparkle.between(0.06, 0.14);
        track.add(at, 0.2, [hz, level](double t) {
            return level * std::sin(2.0 * kPi * hz * t) * pluck(t, 0.002, 25.0);
        });
    }
    track.fadeEdges(0.005);
    track.normalize(0.75);
    return track;
}

// Four seconds of a bouncy groove at 120 beats a minute, looping.
Track dance() {
    constexpr double beat = 0.5;
    Track track(8 * beat, true);
    Noise noise(31);
    // Sixteen eighth notes of 0.25 seconds each fill the four seconds. A 0 is a rest, and the
    // second half moves down from A to G along with the chords.
    const std::array<int, 16> bass = {45, 0, 45, 57, 0, 45, 55, 0, 43, 0, 43, 55, 0, 43, 52, 47};
    for (size_t i = 0; i < bass.size(); ++i) {
        if (bass[i] == 0) continue;
        const double hz = noteHz(bass[i]);
        track.add(static_cast<double>(i) * beat / 2.0, 0.4, [hz](double t) {
            const double w = 2.0 * kPi * hz * t;
            return 0.3 * (std::sin(w) + 0.35 * std::sin(2.0 * w) + 0.15 * std::sin(3.0 * w)) *
                   pluck(t, 0.005, 9.0);
        });
    }
    for (int b = 0; b < 8; ++b) {
        track.add(b * beat, 0.25, [](double t) { return 0.45 * kick(t); });
        // Every second beat adds a noise hit on top of the kick, at 0.5, 1.5, 2.5 and 3.5 seconds.
        if (b % 2 == 1)
            track.add(b * beat, 0.15,
                      [&noise](double t) { return 0.22 * noise.next() * pluck(t, 0.002, 28.0); });
        // Chord stabs on the off-beats: A minor, then G.
        const std::array<int, 3> stab =
            b < 4 ? std::array<int, 3>{69, 72, 76} : std::array<int, 3>{67, 71, 74};
        for (int note : stab) {
            const double hz = noteHz(note);
            track.add((b + 0.5) * beat, 0.2,
                      [hz](double t) { return 0.06 * pad(t, hz) * pluck(t, 0.004, 18.0); });
        }
    }
    track.normalize(0.7);
    return track;
}

// Running water: a soft noise bed with bubbles rising through it. Two seconds, looping.
Track waterFlow() {
    Track track(2.0, true);
    Noise noise(43);
    // This overwrites the samples instead of adding to them, so the bed must be made before the
    // bubbles. Filtering it at this point also leaves the bubbles untouched by the low-pass.
    for (float& s : track.samples()) s = static_cast<float>(noise.next());
    lowPassLooped(track.samples(), 700.0);
    // The bed swells twice a round so that it keeps moving.
    for (size_t i = 0; i < track.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The factor moves between 0.4 and 0.8, with its peak at 0.25 seconds and its low at 0.75.
        // One swell takes a second, so two whole swells fit the track and the level matches where
        // the end meets the start.
        track.samples()[i] *=
            static_cast<float>(0.8 * (0.75 + 0.25 * std::sin(2.0 * kPi * t / 1.0)));
    }
    Noise bubbles(47);
    for (int i = 0; i < 40; ++i) {
        // Each bubble takes five draws in this order, so a new draw in between would change every
        // later bubble.
        const double at = bubbles.between(0.0, 2.0);
        const double hz = bubbles.between(260.0, 640.0);
        const double rise = bubbles.between(1.5, 3.0);
        const double level = bubbles.between(0.15, 0.4);
        const double length = bubbles.between(0.03, 0.07);
        track.add(at, length, [hz, rise, level, length](double t) {
            // The frequency climbs evenly from hz to hz * rise over the bubble's length: 400 Hz
            // with a rise of 2 ends at 800 Hz.
            const double phase = 2.0 * kPi * hz * (t + (rise - 1.0) * t * t / (2.0 * length));
            // The half sine is zero at both ends of the bubble, so it starts and stops without a
            // click.
            return level * std::sin(phase) * std::sin(kPi * t / length);
        });
    }
    track.normalize(0.5);
    return track;
}

}  // namespace

// Each function creates its own noise generators, so a sound can be added or moved in this list
// without touching the generators of the others.
std::vector<Sound> makeAllSounds() {
    std::vector<Sound> sounds;
    sounds.push_back({"music.wav", music()});
    sounds.push_back({"button.wav", button()});
    sounds.push_back({"level_complete.wav", levelComplete()});
    sounds.push_back({"level_fail.wav", levelFail()});
    sounds.push_back({"pin_tap.wav", pinTap()});
    sounds.push_back({"celebration.wav", celebration()});
    sounds.push_back({"dance.wav", dance()});
    sounds.push_back({"water_flow.wav", waterFlow()});
    return sounds;
}

}  // namespace soundgen
