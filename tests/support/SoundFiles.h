#pragma once

#include <string>

// Sound files made in code: a 440 Hz tone of the given length at kToneRate samples a second.
constexpr int kToneRate = 22050;
std::string wavTone(int ms);   // 16-bit stereo PCM
std::string aiffTone(int ms);  // 16-bit mono
std::string vocTone(int ms);   // 8-bit unsigned mono, Creative Voice File
// Ogg Vorbis, encoded by oggenc (vorbis-tools) from the WAV tone; empty if that failed.
std::string oggTone(int ms);
