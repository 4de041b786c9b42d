#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Synthesises the game's music and sound effects and writes them as WAV files (16-bit PCM,
// mono, 22050 Hz): "music.wav", a tune that loops without a seam (notes that ring past its
// end continue at its start), and the effects "tap.wav", "found.wav", "wrong.wav",
// "complete.wav" and "gameover.wav".
class SoundGenerator {
  public:
    static constexpr int kRate = 22050;

    // The samples of each file, by file name.
    static std::vector<std::pair<std::string, std::vector<std::int16_t>>> sounds();
    // A WAV file of mono 16-bit samples at kRate.
    static std::string wav(const std::vector<std::int16_t>& samples);
    static bool writeAll(const std::string& dir, std::string& error);
};
