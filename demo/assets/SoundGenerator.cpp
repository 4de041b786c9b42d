/*
 * Synthesises a looping tune and five short effects in code and writes each as a 16-bit mono WAV
 * file. Each sound function mixes tones, noise bursts and kicks into a Mix buffer of doubles.
 * finish then scales the mix to a chosen peak and converts it to integers, wav wraps those samples
 * in a RIFF header, and writeAll writes one file per entry of sounds(). Every new Noise starts
 * from the same state, so every run produces the same bytes.
 */
#include "SoundGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = SoundGenerator::kRate;

// Equal-tempered pitch: note 69 is 440 Hz and each step is a twelfth of an octave, so 72 gives 440
// * 2^(3/12) ≈ 523.3 Hz and 81 gives 880 Hz.
double noteFrequency(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A deterministic noise source.
class Noise {
  public:
    // Linear congruential step, wrapping modulo 2^32 through unsigned arithmetic. The top 24 bits
    // (0 to 16777215) are divided by 2^23 and shifted down by 1, giving a value in [-1, 1).
    double next() {
        mState = mState * 1664525u + 1013904223u;
        return static_cast<double>(mState >> 8) / 8388608.0 - 1.0;
    }

  private:
    std::uint32_t mState = 12345;
};

// A buffer of samples that sounds are mixed into; with wrap, what runs past the end
// continues at the start (for loops).
class Mix {
  public:
    Mix(double seconds, bool wrap)
        : mSamples(static_cast<std::size_t>(seconds * kRate), 0.0), mWrap(wrap) {}

    // Samples past the end are dropped, or with wrap folded back by modulo, so in the tune the
    // decaying tails of the last notes overlap its opening.
    void add(std::size_t i, double v) {
        if (i >= mSamples.size()) {
            if (!mWrap) {
                return;
            }
            i %= mSamples.size();
        }
        mSamples[i] += v;
    }

    // A tone of a few harmonics with an attack and an exponential decay.
    void tone(double start, double seconds, double freq, double volume, double decay,
              const std::vector<double>& harmonics, double slideTo = 0, double vibrato = 0) {
        // The envelope is an exponential decay times a 6 ms linear attack times a linear fade over
        // the last min(0.05, seconds / 3) seconds, so every tone ends at zero. A 0.38 s tone fades
        // over 0.05 s and a 0.09 s tone over 0.03 s.
        const std::size_t first = static_cast<std::size_t>(start * kRate);
        const std::size_t count = static_cast<std::size_t>(seconds * kRate);
        const double attack = 0.006;
        const double release = std::min(0.05, seconds / 3);
        double phase = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const double t = i / kRate;
            double env = std::exp(-t * decay);
            if (t < attack) {
                env *= t / attack;
            }
            if (t > seconds - release) {
                env *= std::max(0.0, (seconds - t) / release);
            }
            // When slideTo is positive, the pitch glides linearly to it over the tone. Vibrato
            // then wobbles the pitch by ±1.2% at vibrato Hz, and because phase accumulates per
            // sample, pitch changes never make the waveform jump.
            double f = slideTo > 0 ? freq + (slideTo - freq) * (t / seconds) : freq;
            if (vibrato > 0) {
                f *= 1 + 0.012 * std::sin(2 * kPi * vibrato * t);
            }
            phase += 2 * kPi * f / kRate;
            double v = 0;
            // harmonics[h] weights the (h + 1)th multiple of the pitch, so kBell sounds the 1st,
            // 3rd and 5th.
            for (std::size_t h = 0; h < harmonics.size(); ++h) {
                v += harmonics[h] * std::sin(phase * static_cast<double>(h + 1));
            }
            add(first + i, v * env * volume);
        }
    }

    // A burst of noise (hi-hat, click) with an exponential decay.
    void hiss(double start, double seconds, double volume, double decay, Noise& noise) {
        const std::size_t first = static_cast<std::size_t>(start * kRate);
        const std::size_t count = static_cast<std::size_t>(seconds * kRate);
        double last = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const double n = noise.next();
            const double high = n - last;  // a crude high-pass keeps it bright
            last = n;
            add(first + i, high * std::exp(-(i / kRate) * decay) * volume);
        }
    }

    // A kick drum: a sine falling in pitch.
    void kick(double start, double volume) {
        const std::size_t first = static_cast<std::size_t>(start * kRate);
        const std::size_t count = static_cast<std::size_t>(0.18 * kRate);
        double phase = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const double t = i / kRate;
            // The pitch starts at 140 Hz (50 + 90) and falls toward 50 Hz while the level decays
            // separately.
            phase += 2 * kPi * (50 + 90 * std::exp(-t * 30)) / kRate;
            add(first + i, std::sin(phase) * std::exp(-t * 18) * volume);
        }
    }

    // The samples scaled so that the loudest reaches peak, as 16-bit values.
    std::vector<std::int16_t> finish(double peak) const {
        // Starting at 1e-9 keeps a silent buffer from dividing by zero; such a buffer comes out as
        // all zeros. With peak 0.7 the loudest sample becomes ±22937, and any peak up to 1 stays
        // within int16.
        double loudest = 1e-9;
        for (double v : mSamples) {
            loudest = std::max(loudest, std::fabs(v));
        }
        std::vector<std::int16_t> out;
        out.reserve(mSamples.size());
        for (double v : mSamples) {
            out.push_back(static_cast<std::int16_t>(std::lround(v / loudest * peak * 32767.0)));
        }
        return out;
    }

  private:
    std::vector<double> mSamples;
    bool mWrap;
};

const std::vector<double> kBell{1.0, 0.0, 0.25, 0.0, 0.1};
const std::vector<double> kSoft{1.0, 0.35, 0.12};
const std::vector<double> kBass{1.0, 0.5, 0.2, 0.1};
const std::vector<double> kBuzz{1.0, 0.0, 0.33, 0.0, 0.2, 0.0, 0.14};

// A cheerful tune of eight bars at 120 beats a minute (16 seconds), looping.
std::vector<std::int16_t> music() {
    // A beat of 0.5 s means 120 beats a minute; 8 bars of 4 beats make the 16-second wrapping mix.
    const double beat = 0.5;
    Mix mix(8 * 4 * beat, true);
    Noise noise;
    // Chords per bar (root notes) and the melody as (beat in the tune, length, note).
    const int roots[8] = {48, 45, 41, 43, 48, 45, 41, 43};  // C Am F G, twice
    // Semitones from root to third: 4 in the major bars, 3 in the A minor bars.
    const int chordThirds[8] = {4, 3, 4, 4, 4, 3, 4, 4};
    for (int bar = 0; bar < 8; ++bar) {
        const double t = bar * 4 * beat;
        const int root = roots[bar];
        // Bass: root on beats 1 and 3, fifth on 2 and 4.
        for (int b = 0; b < 4; ++b) {
            // On even b (beats 1 and 3) the bass plays the root an octave down, otherwise the
            // fifth below the root; for root 48 these are notes 36 and 43.
            const int note = (b % 2 == 0) ? root - 12 : root - 5;
            mix.tone(t + b * beat, beat * 0.9, noteFrequency(note), 0.32, 3.0, kBass);
        }
        // Soft chord pads on the off-beats.
        for (int b = 0; b < 4; ++b) {
            for (int k : {0, chordThirds[bar], 7}) {
                mix.tone(t + b * beat + beat / 2, beat * 0.45, noteFrequency(root + 12 + k), 0.06,
                         6.0, kSoft);
            }
        }
        // Drums: kick on 1 and 3, hi-hat on every eighth.
        mix.kick(t, 0.5);
        mix.kick(t + 2 * beat, 0.45);
        for (int e = 0; e < 8; ++e) {
            mix.hiss(t + e * beat / 2, 0.05, e % 2 ? 0.07 : 0.04, 70, noise);
        }
    }
    struct Note {
        double at;
        double len;
        int midi;
    };
    // Times and lengths are in beats. The last note starts at beat 30 and lasts 2, ending exactly
    // at beat 32, the end of the loop.
    const Note melody[] = {
        // Bar 1-2
        {0, 1, 72},
        {1, 0.5, 76},
        {1.5, 0.5, 79},
        {2, 1, 81},
        {3, 1, 79},
        {4, 1, 76},
        {5, 0.5, 77},
        {5.5, 0.5, 76},
        {6, 1.5, 72},
        {7.5, 0.5, 74},
        // Bar 3-4
        {8, 1, 77},
        {9, 0.5, 81},
        {9.5, 0.5, 79},
        {10, 1, 77},
        {11, 1, 76},
        {12, 1, 74},
        {13, 0.5, 76},
        {13.5, 0.5, 77},
        {14, 2, 79},
        // Bar 5-6
        {16, 1, 84},
        {17, 0.5, 83},
        {17.5, 0.5, 81},
        {18, 1, 79},
        {19, 1, 76},
        {20, 1, 81},
        {21, 0.5, 79},
        {21.5, 0.5, 77},
        {22, 1.5, 76},
        {23.5, 0.5, 74},
        // Bar 7-8
        {24, 1, 72},
        {25, 0.5, 74},
        {25.5, 0.5, 76},
        {26, 1, 77},
        {27, 1, 74},
        {28, 1, 71},
        {29, 1, 74},
        {30, 2, 72},
    };
    for (const Note& n : melody) {
        mix.tone(n.at * beat, n.len * beat * 0.95, noteFrequency(n.midi), 0.28, 2.2, kBell);
    }
    return mix.finish(0.7);
}

std::vector<std::int16_t> tap() {
    Mix mix(0.06, false);
    Noise noise;
    mix.tone(0, 0.05, 1400, 0.6, 70, kSoft);
    mix.hiss(0, 0.012, 0.3, 300, noise);
    return mix.finish(0.6);
}

std::vector<std::int16_t> found() {
    Mix mix(0.7, false);
    mix.tone(0, 0.6, noteFrequency(88), 0.5, 6, kBell);     // E6
    mix.tone(0.09, 0.6, noteFrequency(95), 0.5, 5, kBell);  // B6
    mix.tone(0.09, 0.5, noteFrequency(100), 0.15, 8, kBell);
    return mix.finish(0.8);
}

std::vector<std::int16_t> wrong() {
    Mix mix(0.4, false);
    // Two buzzy tones 3 Hz apart slide down together and beat against each other.
    mix.tone(0, 0.38, 170, 0.5, 3, kBuzz, 110);
    mix.tone(0, 0.38, 173, 0.3, 3, kBuzz, 112);
    return mix.finish(0.7);
}

std::vector<std::int16_t> complete() {
    Mix mix(1.6, false);
    const int arpeggio[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        mix.tone(i * 0.11, 0.5, noteFrequency(arpeggio[i]), 0.35, 4, kBell);
    }
    for (int k : {72, 76, 79, 84, 88}) {
        mix.tone(0.5, 1.05, noteFrequency(k), 0.22, 2.2, kBell);
    }
    mix.tone(0.5, 1.05, noteFrequency(48), 0.3, 2.5, kBass);
    return mix.finish(0.8);
}

std::vector<std::int16_t> gameOver() {
    Mix mix(1.8, false);
    const int notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) {
        mix.tone(i * 0.32, 0.3, noteFrequency(notes[i]), 0.4, 2, kBuzz);
    }
    // slideTo 0 keeps the held note's pitch fixed while 6 Hz vibrato wavers it.
    mix.tone(0.96, 0.8, noteFrequency(64), 0.4, 1.5, kBuzz, 0, 6);
    mix.tone(0.96, 0.8, noteFrequency(40), 0.3, 1.5, kBass);
    return mix.finish(0.75);
}

// Writes little-endian, as WAV requires.
void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

std::vector<std::pair<std::string, std::vector<std::int16_t>>> SoundGenerator::sounds() {
    return {{"music.wav", music()}, {"tap.wav", tap()},           {"found.wav", found()},
            {"wrong.wav", wrong()}, {"complete.wav", complete()}, {"gameover.wav", gameOver()}};
}

std::string SoundGenerator::wav(const std::vector<std::int16_t>& samples) {
    const std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // The RIFF size counts everything after these 8 bytes: the 36 header bytes that follow plus
    // the sample data.
    put32(out, 36 + dataSize);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    // Byte rate kRate * 2 and block align 2 match one 16-bit channel.
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataSize);
    for (std::int16_t s : samples) {
        // The cast keeps the two's-complement bits, which is how WAV stores signed 16-bit samples.
        put16(out, static_cast<std::uint16_t>(s));
    }
    return out;
}

// Synthesises every sound again, then stops at the first file that cannot be opened or written,
// leaving earlier files in place.
bool SoundGenerator::writeAll(const std::string& dir, std::string& error) {
    for (const auto& sound : sounds()) {
        std::ofstream out(dir + "/" + sound.first, std::ios::binary | std::ios::trunc);
        out << wav(sound.second);
        if (!out) {
            error = "cannot write " + dir + "/" + sound.first;
            return false;
        }
    }
    return true;
}
