#include "content/audio/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace sw::SoundBank {

namespace {

constexpr float TAU = 2.0f * std::numbers::pi_v<float>;

// The notes the game sings in: a bright major pentatonic around A5, so any two effects heard
// together agree.
constexpr float A5 = 880.0f;
float Semitones(float base, int n) { return base * std::pow(2.0f, n / 12.0f); }

struct Builder {
  int rate;
  std::vector<float> s;
  Builder(int r, float seconds) : rate(r), s(static_cast<std::size_t>(std::max(1.0f, seconds * r)), 0.0f) {}
  float T(std::size_t i) const { return static_cast<float>(i) / rate; }
  float Length() const { return static_cast<float>(s.size()) / rate; }
};

// A struck tone: sine partials with their own decay, started with a few milliseconds of attack so
// it never clicks.
void Bell(Builder& b, float start, float freq, float gain, float decay,
          std::initializer_list<std::pair<float, float>> partials) {
  const float attack = 0.004f;
  for (std::size_t i = 0; i < b.s.size(); ++i) {
    const float t = b.T(i) - start;
    if (t < 0) continue;
    const float env = std::min(1.0f, t / attack) * std::exp(-t / decay);
    if (env < 1e-4f && t > attack) break;
    float v = 0;
    for (auto [ratio, amp] : partials) v += amp * std::sin(TAU * freq * ratio * t);
    b.s[i] += gain * env * v;
  }
}

// Noise from a fixed seed: the same hiss on every run and every machine.
struct Noise {
  std::uint32_t state;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

// Band-passed noise shaped by an envelope: a soft brushed sound whose colour sweeps from `from`
// to `to` hertz.
void Brush(Builder& b, float start, float length, float from, float to, float gain, std::uint32_t seed) {
  Noise noise{seed};
  float low = 0, band = 0;
  for (std::size_t i = 0; i < b.s.size(); ++i) {
    const float t = b.T(i) - start;
    if (t < 0 || t > length) continue;
    const float u = t / length;
    const float env = std::sin(std::numbers::pi_v<float> * u) * (1.0f - 0.4f * u);
    const float f = from + (to - from) * u;
    const float k = 2.0f * std::sin(std::numbers::pi_v<float> * f / b.rate);
    // State-variable filter: `band` keeps the frequencies around f.
    const float high = noise.Next() - low - 0.6f * band;
    band += k * high;
    low += k * band;
    b.s[i] += gain * env * band;
  }
}

// Fades the last milliseconds and scales the clip to a peak, so clips sit at one level.
std::shared_ptr<const AudioClip> Finish(Builder& b, const char* name, float peak) {
  const std::size_t fade = std::min<std::size_t>(b.s.size(), static_cast<std::size_t>(0.006f * b.rate));
  for (std::size_t i = 0; i < fade; ++i) b.s[b.s.size() - 1 - i] *= static_cast<float>(i) / fade;
  float top = 0;
  for (float v : b.s) top = std::max(top, std::abs(v));
  if (top > 0)
    for (float& v : b.s) v *= peak / top;
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = b.rate;
  clip->samples = std::move(b.s);
  return clip;
}

std::shared_ptr<const AudioClip> ButtonTap(int rate) {
  // A short wooden knock: a low body and a bright tick that is gone in a few milliseconds.
  Builder b(rate, 0.09f);
  Bell(b, 0, 660.0f, 1.0f, 0.018f, {{1.0f, 1.0f}, {2.76f, 0.35f}});
  Bell(b, 0, 220.0f, 0.6f, 0.03f, {{1.0f, 1.0f}});
  return Finish(b, "buttonTap", 0.55f);
}

std::shared_ptr<const AudioClip> PaintStroke(int rate) {
  // The swish of a soft brush over thread.
  Builder b(rate, 0.16f);
  Brush(b, 0, 0.16f, 2200.0f, 4200.0f, 1.0f, 0x5eed1u);
  return Finish(b, "paintStroke", 0.35f);
}

std::shared_ptr<const AudioClip> DecorationSnap(int rate) {
  // A click into place with a little ring after it.
  Builder b(rate, 0.22f);
  Brush(b, 0, 0.012f, 3000.0f, 5000.0f, 1.0f, 0xc11c4u);
  Bell(b, 0.006f, Semitones(A5, 7), 0.7f, 0.05f, {{1.0f, 1.0f}, {2.0f, 0.25f}});
  Bell(b, 0.006f, Semitones(A5, -5), 0.5f, 0.03f, {{1.0f, 1.0f}});
  return Finish(b, "decorationSnap", 0.6f);
}

std::shared_ptr<const AudioClip> StarPing(int rate) {
  // A glassy chime; the result plays each star a step higher.
  Builder b(rate, 0.7f);
  Bell(b, 0, Semitones(A5, 4), 1.0f, 0.22f, {{1.0f, 1.0f}, {2.0f, 0.3f}, {3.01f, 0.12f}, {4.2f, 0.05f}});
  return Finish(b, "starPing", 0.6f);
}

std::shared_ptr<const AudioClip> Coins(int rate) {
  // Two bright metal clinks, the second a little higher and softer, like coins landing on coins.
  Builder b(rate, 0.45f);
  const std::initializer_list<std::pair<float, float>> metal = {{1.0f, 1.0f}, {2.41f, 0.5f}, {3.93f, 0.3f}};
  Bell(b, 0, Semitones(A5, 12), 1.0f, 0.09f, metal);
  Bell(b, 0.075f, Semitones(A5, 16), 0.8f, 0.12f, metal);
  Bell(b, 0.15f, Semitones(A5, 19), 0.5f, 0.12f, metal);
  return Finish(b, "coins", 0.6f);
}

std::shared_ptr<const AudioClip> ChestOpen(int rate) {
  // The lid creaks up (a falling hiss), then a rising sparkle of four notes.
  Builder b(rate, 1.1f);
  Brush(b, 0, 0.28f, 600.0f, 1400.0f, 1.0f, 0x4c1d5u);
  Bell(b, 0.02f, 110.0f, 0.5f, 0.09f, {{1.0f, 1.0f}, {1.5f, 0.3f}});
  const int steps[] = {0, 4, 7, 12};
  for (int i = 0; i < 4; ++i)
    Bell(b, 0.3f + 0.08f * i, Semitones(A5, steps[i]), 0.7f, 0.25f, {{1.0f, 1.0f}, {2.0f, 0.25f}});
  return Finish(b, "chestOpen", 0.65f);
}

std::shared_ptr<const AudioClip> WindingHum(int rate) {
  // A whole number of cycles of every partial fits the loop, so it repeats without a seam. The
  // slow beat of two near partials is the spool's turning.
  const float seconds = 0.5f;
  Builder b(rate, seconds);
  const float length = b.Length();
  auto cycles = [&](float freq) { return std::round(freq * length) / length; };
  const float f1 = cycles(110.0f), f2 = cycles(220.0f), f3 = cycles(224.0f), f5 = cycles(330.0f);
  for (std::size_t i = 0; i < b.s.size(); ++i) {
    const float t = b.T(i);
    b.s[i] = 0.6f * std::sin(TAU * f1 * t) + 0.3f * std::sin(TAU * f2 * t) + 0.22f * std::sin(TAU * f3 * t) +
             0.08f * std::sin(TAU * f5 * t);
  }
  float top = 0;
  for (float v : b.s) top = std::max(top, std::abs(v));
  for (float& v : b.s) v *= 0.7f / top;
  auto clip = std::make_shared<AudioClip>();
  clip->name = "windingHum";
  clip->sampleRate = rate;
  clip->samples = std::move(b.s);
  return clip;
}

}  // namespace

SoundEffects::Bank Build(int sampleRate) {
  const int rate = std::clamp(sampleRate, 8000, 192000);
  SoundEffects::Bank bank;
  auto set = [&](SoundEffect e, std::shared_ptr<const AudioClip> clip) {
    bank.effects[static_cast<std::size_t>(e)] = std::move(clip);
  };
  set(SoundEffect::ButtonTap, ButtonTap(rate));
  set(SoundEffect::PaintStroke, PaintStroke(rate));
  set(SoundEffect::DecorationSnap, DecorationSnap(rate));
  set(SoundEffect::StarPing, StarPing(rate));
  set(SoundEffect::Coins, Coins(rate));
  set(SoundEffect::ChestOpen, ChestOpen(rate));
  bank.windingHum = WindingHum(rate);
  return bank;
}

}  // namespace sw::SoundBank
