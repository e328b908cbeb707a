/*
 * Turns a JSON recipe file into mono 44.1 kHz WAV files: Generate loads the source, renders each
 * clip with Clip and the background loop with Music, and hands the samples to WriteWav. Both
 * renderers add their sounds into a buffer of doubles with no limit on the sum; Normalise then
 * sets the peak, and WriteWav converts to 16 bits. Noise is seeded from the clip's name, so the
 * same recipe gives the same samples on each run. A recipe error stops the run, and files written
 * before it stay.
 */
#include "Sounds.h"

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <set>

#include "Checks.h"
#include "Vocabulary.h"

namespace fs = std::filesystem;
using checks::Json;

namespace {

constexpr int kRate = 44100;
const std::string kAudio = std::string(ContentRoots::Game) + "Audio/";

// A xorshift generator: the top 53 bits of the state are scaled to run from -1 to just under 1. A
// state of zero would stay zero for good, and the + 1 keeps a seed of 0 from causing that.
struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double Next() {  // -1 .. 1
        s ^= s << 13; s ^= s >> 7; s ^= s << 17;
        return (s >> 11) * (2.0 / 9007199254740992.0) - 1.0;
    }
};

uint64_t Seed(const std::string& name) {
    uint64_t h = 1469598103934665603ull;
    // The cast keeps a byte above 127 from being sign-extended, which would make the seed depend
    // on whether char is signed.
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// Only the fraction of the phase counts, so callers may let it grow. The triangle starts at its
// low point: phase 0 gives -1, 0.25 gives 0 and 0.5 gives 1. Any other kind falls through to a
// sine, so Clip checks the name first.
double Wave(const std::string& kind, double phase) {
    double f = phase - std::floor(phase);
    if (kind == "square") return f < 0.5 ? 0.7 : -0.7;
    if (kind == "saw") return 2 * f - 1;
    if (kind == "triangle") return 1 - 4 * std::fabs(f - 0.5);
    return std::sin(2 * M_PI * f);
}

// Attack, decay to sustain, release at the end of the part's length.
double Envelope(double t, double len, double a, double d, double s, double r) {
    // With a = 0.005, d = 0.05 and s = 0.8, t = 0.03 is halfway through the decay and gives 0.9. A
    // stage of length zero is never entered, so it causes no division by zero.
    if (t < 0 || t > len) return 0;
    double v;
    if (t < a) v = t / a;
    else if (t < a + d) v = 1 - (1 - s) * (t - a) / d;
    else v = s;
    // The release scales the level reached so far, so a part that ends during its attack or decay
    // still fades out instead of stopping short.
    if (t > len - r) v *= std::max(0.0, (len - t) / r);
    return v;
}

void WriteWav(const fs::path& file, const std::vector<double>& samples) {
    fs::create_directories(file.parent_path());
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    auto tmp = file;
    tmp += ".tmp";
    SNDFILE* f = sf_open(tmp.c_str(), SFM_WRITE, &info);
    if (!f) throw std::runtime_error("cannot write " + file.string() + ": " + sf_strerror(nullptr));
    // Samples are clamped before the cast because a value past full scale would not fit a short; 1
    // and -1 become 32767 and -32767.
    std::vector<short> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<short>(std::lround(std::clamp(samples[i], -1.0, 1.0) * 32767));
    sf_write_short(f, pcm.data(), static_cast<sf_count_t>(pcm.size()));
    sf_close(f);
    fs::rename(tmp, file);
}

void Normalise(std::vector<double>& s, double peak) {
    double m = 0;
    for (double v : s) m = std::max(m, std::fabs(v));
    // A silent buffer is left alone: dividing by a peak of zero would fill it with NaN.
    if (m > 1e-9)
        for (double& v : s) v *= peak / m;
}

// One clip from its recipe. A looping clip's end is crossfaded into its start, so it repeats
// without a seam.
std::vector<double> Clip(const JsonSource& src, const Json& c, const std::string& p, const std::string& name) {
    checks::Keys(src, c, p, {"duration", "loop", "gain", "parts"});
    double dur = checks::Real(src, checks::Need(src, c, p, "duration"), p + "/duration", 0.02, 20);
    bool loop = c.contains("loop") && c["loop"].is_boolean() && c["loop"].get<bool>();
    double gain = c.contains("gain") ? checks::Real(src, c["gain"], p + "/gain", 0.05, 1) : 0.85;
    const Json& parts = checks::Need(src, c, p, "parts");
    if (!parts.is_array() || parts.empty()) src.Fail(p + "/parts", "a clip has at least one part");
    // A looping clip is rendered 1323 samples (0.03 s) past its end, as material for the crossfade
    // below.
    const int xf = loop ? int(0.03 * kRate) : 0;
    const int n = int(std::lround(dur * kRate));
    std::vector<double> buf(n + xf, 0.0);
    // One generator serves the parts in order, so adding or moving a noise part changes the noise
    // of those after it.
    Rng rng(Seed(name));
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string pp = p + "/parts/" + std::to_string(i);
        const Json& P = parts[i];
        checks::Keys(src, P, pp, {"tone", "to", "wave", "noise", "lowpass", "highpass", "gain", "start", "length", "env",
                                  "vibrato", "tremolo", "harmonics"});
        double start = P.contains("start") ? checks::Real(src, P["start"], pp + "/start", 0, dur) : 0;
        double len = P.contains("length") ? checks::Real(src, P["length"], pp + "/length", 0.005, 20) : dur - start;
        double g = P.contains("gain") ? checks::Real(src, P["gain"], pp + "/gain", 0, 2) : 1;
        std::vector<double> env{0.005, 0.05, 0.8, 0.05};
        if (P.contains("env")) env = checks::Vec(src, P["env"], pp + "/env", 4);
        // A loop must not swell or fade at each repeat, so a flat envelope replaces the recipe's
        // own.
        if (loop) env = {0.0001, 0.0001, 1, 0.0001};
        std::vector<double> vib{0, 0}, trem{0, 0};
        if (P.contains("vibrato")) vib = checks::Vec(src, P["vibrato"], pp + "/vibrato", 2);
        if (P.contains("tremolo")) trem = checks::Vec(src, P["tremolo"], pp + "/tremolo", 2);
        const bool isTone = P.contains("tone"), isNoise = P.contains("noise");
        if (isTone == isNoise) src.Fail(pp, "a part is either a \"tone\" (Hz) or a \"noise\"");
        double f0 = isTone ? checks::Real(src, P["tone"], pp + "/tone", 20, 18000) : 0;
        double f1 = P.contains("to") ? checks::Real(src, P["to"], pp + "/to", 20, 18000) : f0;
        std::string wave = P.contains("wave") ? checks::Str(src, P, pp, "wave") : "sine";
        if (wave != "sine" && wave != "square" && wave != "saw" && wave != "triangle")
            src.Fail(pp + "/wave", "wave is sine, square, saw or triangle");
        int harmonics = P.contains("harmonics") ? checks::Int(src, P, pp, "harmonics", 1, 8) : 1;
        double lp = P.contains("lowpass") ? checks::Real(src, P["lowpass"], pp + "/lowpass", 20, 20000) : 0;
        double hp = P.contains("highpass") ? checks::Real(src, P["highpass"], pp + "/highpass", 20, 20000) : 0;
        double aLp = lp > 0 ? 1 - std::exp(-2 * M_PI * lp / kRate) : 1;
        double aHp = hp > 0 ? std::exp(-2 * M_PI * hp / kRate) : 0;
        double phase = 0, yLp = 0, yHp = 0, xPrev = 0;
        const int s0 = int(start * kRate), count = int(len * kRate) + (loop ? xf : 0);
        // A part that runs past the end of the buffer is cut off there.
        for (int k = 0; k < count && s0 + k < int(buf.size()); ++k) {
            double t = double(k) / kRate;
            // Holding a loop's time at the middle of the part keeps it out of the release. Past
            // len the envelope would be 0, and the crossfade would blend in silence.
            double e = Envelope(loop ? std::min(t, len * 0.5) : t, len, env[0], env[1], env[2], env[3]);
            double v;
            if (isTone) {
                // The glide is even in pitch: from 200 to 800 Hz the halfway point is 400, not
                // 500. Past len it stays at f1.
                double f = f0 * std::pow(f1 / f0, std::min(1.0, t / len));
                f *= 1 + vib[1] * std::sin(2 * M_PI * vib[0] * t);
                // The phase is summed sample by sample because f changes; f * t would give the
                // wrong pitch during a glide or vibrato.
                phase += f / kRate;
                v = 0;
                for (int h = 1; h <= harmonics; ++h) v += Wave(wave, phase * h) / h;
            } else {
                v = rng.Next();
            }
            // Without a lowpass aLp is 1 and the value passes straight through. The highpass then
            // works on this result, and both keep their state for the length of the part.
            yLp += aLp * (v - yLp);
            v = yLp;
            if (hp > 0) {
                yHp = aHp * (yHp + v - xPrev);
                xPrev = v;
                v = yHp;
            }
            // Tremolo only lowers the level: a depth of 0.4 swings it between 1 and 0.6.
            double tr = 1 - trem[1] * 0.5 * (1 + std::sin(2 * M_PI * trem[0] * t));
            buf[s0 + k] += v * e * g * tr;
        }
    }
    std::vector<double> out(buf.begin(), buf.begin() + n);
    if (loop)
        for (int k = 0; k < xf; ++k) {
            // At k = 0 the output is buf[n], the sample that follows the last one kept, so the
            // step from end to start is continuous. The clip's own start takes over as w nears 1.
            double w = double(k) / xf;
            out[k] = out[k] * w + buf[n + k] * (1 - w);
        }
    Normalise(out, gain);
    return out;
}

// Note 69 is 440 Hz and twelve notes double it, so 81 gives 880 Hz.
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// The music loop: every note is rendered onto a circular buffer, so the tails of the last bar
// ring on into the first and the loop point has no seam.
std::vector<double> Music(const JsonSource& src, const Json& m, const std::string& p) {
    checks::Keys(src, m, p, {"bpm", "bars", "chords", "melody", "bass"});
    double bpm = checks::Real(src, checks::Need(src, m, p, "bpm"), p + "/bpm", 40, 200);
    int bars = checks::Int(src, m, p, "bars", 1, 64);
    const double beat = 60.0 / bpm;
    // A bar has four beats: 4 bars at 120 bpm are 16 beats of 0.5 s, or 352800 samples.
    const int n = int(std::lround(bars * 4 * beat * kRate));
    std::vector<double> buf(n, 0.0);
    // Kind 0 is the chord voice, with a slow 0.25 s rise and the longer tail. Kinds 1 (melody) and
    // 2 (bass) share a struck sound with a 6 ms rise, and the bass decays more slowly. A note
    // sounds for len plus its tail, and the chord's last factor reaches zero just there, so it
    // ends without a click.
    auto note = [&](double startBeat, double midi, double lenBeats, double gain, int kind) {
        const double f = Midi(midi);
        const int s0 = int(std::lround(startBeat * beat * kRate));
        const double len = lenBeats * beat;
        const double tail = kind == 0 ? 0.6 : 0.35;
        const int count = int((len + tail) * kRate);
        for (int k = 0; k < count; ++k) {
            double t = double(k) / kRate;
            double e;
            if (kind == 0) e = std::min(1.0, t / 0.25) * (t < len ? 1 : std::exp(-(t - len) * 9)) * (1 - std::min(1.0, t / (len + tail)));
            else e = std::min(1.0, t / 0.006) * std::exp(-t * (kind == 1 ? 3.2 : 2.2)) * (t < len ? 1 : std::exp(-(t - len) * 14));
            double ph = f * t;
            double v = kind == 0 ? 0.6 * std::sin(2 * M_PI * ph) + 0.25 * std::sin(2 * M_PI * ph * 2.001) +
                                       0.1 * std::sin(2 * M_PI * ph * 3)
                                 : std::sin(2 * M_PI * ph + 0.8 * std::sin(2 * M_PI * ph * 2) * std::exp(-t * 6));
            // The index wraps, so a note longer than the loop goes round again and adds to itself.
            buf[(s0 + k) % n] += v * e * gain;
        }
    };
    const Json& chords = checks::Need(src, m, p, "chords");
    if (!chords.is_array() || int(chords.size()) != bars) src.Fail(p + "/chords", "one chord (a list of MIDI notes) per bar");
    for (int b = 0; b < bars; ++b) {
        const Json& ch = chords[b];
        if (!ch.is_array() || ch.empty()) src.Fail(p + "/chords/" + std::to_string(b), "a chord lists MIDI notes");
        for (size_t k = 0; k < ch.size(); ++k)
            note(b * 4, checks::Real(src, ch[k], p + "/chords/" + std::to_string(b) + "/" + std::to_string(k), 24, 108), 4, 0.16, 0);
    }
    for (const char* voice : {"melody", "bass"}) {
        const Json& list = checks::Need(src, m, p, voice);
        if (!list.is_array()) src.Fail(p + "/" + voice, "a list of [beat, MIDI note, beats]");
        for (size_t i = 0; i < list.size(); ++i) {
            auto v = checks::Vec(src, list[i], p + "/" + voice + "/" + std::to_string(i), 3);
            // Only the start has to lie inside the loop, since the rest of the note wraps. A
            // negative start would give a negative index.
            if (v[0] < 0 || v[0] >= bars * 4) src.Fail(p + "/" + voice + "/" + std::to_string(i), "the beat lies outside the loop");
            note(v[0], v[1], v[2], std::string(voice) == "melody" ? 0.32 : 0.4, std::string(voice) == "melody" ? 1 : 2);
        }
    }
    Normalise(buf, 0.7);
    return buf;
}

}  // namespace

void Sounds::Generate(const fs::path& source, const fs::path& contentDir) {
    JsonSource src = JsonSource::Load(source);
    checks::Keys(src, src.root(), "", {"clips", "music"});
    const Json& clips = checks::Need(src, src.root(), "", "clips");
    if (!clips.is_object()) src.Fail("/clips", "\"clips\" maps clip names to recipes");
    std::set<std::string> names;
    for (auto it = clips.begin(); it != clips.end(); ++it) {
        const std::string& name = it.key();
        // A '/' puts the clip in a subfolder, while '.' is refused, so ".." cannot lead out of the
        // audio folder.
        for (char c : name)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '/'))
                src.Fail("/clips/" + name, "a clip name is letters, digits, '_' and '/'");
        names.insert(name);
        WriteWav(contentDir / (kAudio + name + ".wav"), Clip(src, it.value(), "/clips/" + name, name));
    }
    // Every clip the game's sound tables index must have a recipe.
    auto require = [&](const std::string& name) {
        if (!names.count(name)) src.Fail("/clips", "missing the clip \"" + name + "\"");
    };
    // These checks come after the clips are written but before the music is rendered, so a missing
    // clip leaves an earlier music file as it was.
    for (const auto& t : Vocabulary::ToolSounds()) require("Tools/" + t);
    for (const auto& e : Vocabulary::EffectSounds()) require("Effects/" + e);
    for (const auto& e : Vocabulary::EmotionSounds()) {
        require("Emotions/Girl/" + e);
        require("Emotions/Boy/" + e);
    }
    WriteWav(contentDir / (kAudio + "Music/Background.wav"), Music(src, checks::Need(src, src.root(), "", "music"), "/music"));
}
