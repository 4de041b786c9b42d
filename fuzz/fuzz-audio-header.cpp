// Fuzzes the sound-file header check: each input is a file's bytes, checked in memory and as a
// file (the two must agree); a WAV, AIFF or VOC file it accepts is then loaded by SDL_mixer as
// a sound (Mix_LoadWAV_RW on a file stream, as Sound::load does) and, WAV and AIFF, as music
// (Mix_LoadMUS, as Music::load does). Checks: sanitizers (a crash or leak in SDL_mixer on an
// accepted file is a finding), plus every accepted file loading as a sound and every accepted
// WAV or AIFF file as music.
//
// The mixer runs on SDL's dummy audio driver at 22050 Hz, 16-bit stereo, as the sample game
// opens it. Nothing is played: the mixing would run on SDL's audio thread, out of step with
// the inputs. Files of other kinds (Ogg Vorbis, ...) are left to their decoders and not loaded
// here. The file goes to memory where the system has it. The dictionary (audio.dict) holds
// the formats' tags.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Check.h"
#include "SdlTestSupport.h"
#include "TempDir.h"
#include "audio/AudioHeaderCheck.h"

namespace {

constexpr int kRate = 22050;

std::string gPath;

// Once, on the first input (FuzzOptions.cpp has the initialiser).
void setUp() {
    check(startAudio() && Mix_OpenAudio(kRate, AUDIO_S16LSB, 2, 1024) == 0);
    static const TempDir dir(TempDir::Where::kMemory);  // removed when the run ends
    gPath = dir.path("input");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (setUp(), true);
    (void)ready;
    const AudioHeaderCheck::Verdict verdict = AudioHeaderCheck::check(data, size, kRate);
    std::FILE* file = std::fopen(gPath.c_str(), "wb");
    check(file != nullptr && std::fwrite(data, 1, size, file) == size);
    check(std::fclose(file) == 0);
    check(AudioHeaderCheck::checkFile(gPath.c_str(), kRate) == verdict);
    if (verdict != AudioHeaderCheck::Verdict::kAccepted) {
        return 0;
    }
    SDL_RWops* stream = SDL_RWFromFile(gPath.c_str(), "rb");
    check(stream != nullptr);
    Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 1);
    check(chunk != nullptr);
    Mix_FreeChunk(chunk);
    if (data[0] != 'C') {  // not a VOC file, which is no music format
        Mix_Music* music = Mix_LoadMUS(gPath.c_str());
        check(music != nullptr);
        Mix_FreeMusic(music);
    }
    return 0;
}
