/*
 * Plays one-shot effects and one looping winding hum from a bank of clips, with all state in a
 * single record shared by the static methods. SetBank must come first, since without a bank
 * nothing sounds. The saved sound setting is checked on each call.
 */
#include "services/sound_effects.h"

#include "model/saves/saves.h"
#include "platform/core/time.h"
#include "platform/services/services.h"

#include <algorithm>
#include <cmath>

namespace sw {

namespace {

struct State {
  SoundEffects::Bank bank;
  bool hasBank = false;
  std::array<int, SoundEffects::EFFECT_COUNT> played{};
  VoiceId hum = NO_VOICE;
  float humVolume = 0;
  float humPitch = 1;
  // Far enough in the past that the first stroke is never held back by the gap.
  double lastStroke = -1e9;
};

State& S() {
  static State state;
  return state;
}

// Quiet beside the effects: the hum is heard for whole levels.
constexpr float HUM_MAX_VOLUME = 0.32f;
constexpr float HUM_LOW_PITCH = 0.8f;
constexpr float HUM_HIGH_PITCH = 1.45f;

}  // namespace

std::string_view SoundEffectName(SoundEffect effect) {
  switch (effect) {
    case SoundEffect::ButtonTap: return "buttonTap";
    case SoundEffect::PaintStroke: return "paintStroke";
    case SoundEffect::DecorationSnap: return "decorationSnap";
    case SoundEffect::StarPing: return "starPing";
    case SoundEffect::Coins: return "coins";
    case SoundEffect::ChestOpen: return "chestOpen";
    case SoundEffect::Count: break;
  }
  return "none";
}

void SoundEffects::SetBank(Bank bank) {
  // Stops a running hum and clears the counts before the new clips arrive.
  Reset();
  S().bank = std::move(bank);
  S().hasBank = true;
}

bool SoundEffects::HasBank() { return S().hasBank; }

bool SoundEffects::IsEnabled() { return Saves::IsSounds().Value() > 0; }

void SoundEffects::Play(SoundEffect effect, float pitch) {
  State& s = S();
  const auto i = static_cast<std::size_t>(effect);
  if (!s.hasBank || i >= EFFECT_COUNT || !s.bank.effects[i] || !IsEnabled()) return;
  if (effect == SoundEffect::PaintStroke) {
    const double now = Time::time();
    if (now - s.lastStroke < MIN_STROKE_GAP) return;
    // Only a stroke that plays moves the time, so a rapid stream still sounds once per gap.
    s.lastStroke = now;
  }
  Services::Audio().Play(s.bank.effects[i], 1.0f, pitch, false);
  ++s.played[i];
}

void SoundEffects::SetWindingSpeed(float speedFactor) {
  State& s = S();
  // A speed that is not finite becomes 0 and so stops the hum; clamp alone would let NaN through.
  const float f = std::isfinite(speedFactor) ? std::clamp(speedFactor, 0.0f, 1.0f) : 0.0f;
  IAudioDevice& audio = Services::Audio();
  // The setting is read only here, so a hum already playing falls silent at the next call after
  // sounds are turned off.
  if (f <= 0.0f || !s.hasBank || !s.bank.windingHum || !IsEnabled()) {
    if (s.hum != NO_VOICE) audio.Stop(s.hum);
    s.hum = NO_VOICE;
    s.humVolume = 0;
    s.humPitch = 1;
    return;
  }
  // Loudness rises faster than pitch: a slow start is already heard, the top speed sings.
  s.humVolume = HUM_MAX_VOLUME * std::sqrt(f);
  // At f = 0.25 the volume is 0.32 * 0.5 = 0.16, already half its maximum, while the pitch is 0.8
  // + 0.65 * 0.25 = 0.9625.
  s.humPitch = HUM_LOW_PITCH + (HUM_HIGH_PITCH - HUM_LOW_PITCH) * f;
  // A voice that has ended is started afresh; a live one is only adjusted, so the loop does not
  // restart.
  if (s.hum == NO_VOICE || !audio.IsPlaying(s.hum))
    s.hum = audio.Play(s.bank.windingHum, s.humVolume, s.humPitch, true);
  else
    audio.SetVoice(s.hum, s.humVolume, s.humPitch);
}

float SoundEffects::HumVolume() { return S().humVolume; }
float SoundEffects::HumPitch() { return S().humPitch; }

const std::array<int, SoundEffects::EFFECT_COUNT>& SoundEffects::PlayedCounts() { return S().played; }

void SoundEffects::Reset() {
  State& s = S();
  // The voice must stop before its id is overwritten, or nothing here could stop it later.
  if (s.hum != NO_VOICE) Services::Audio().Stop(s.hum);
  s = State{};
}

}  // namespace sw
