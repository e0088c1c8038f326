#include "platform/services/audio.h"

#include <algorithm>
#include <cmath>

namespace sw {

namespace {

bool Playable(const std::shared_ptr<const AudioClip>& clip) {
  return clip && !clip->samples.empty() && clip->sampleRate > 0;
}

// Pitch far outside a musical range is a caller's mistake: kept within four octaves either way, so
// a voice neither stalls nor skips its clip in one step.
float SafePitch(float pitch) { return std::isfinite(pitch) ? std::clamp(pitch, 1.0f / 16.0f, 16.0f) : 1.0f; }
float SafeVolume(float volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 4.0f) : 0.0f; }

}  // namespace

VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop) {
  if (!Playable(clip)) return NO_VOICE;
  std::lock_guard lock(mutex_);
  VoiceId id = next_++;
  if (next_ == NO_VOICE) next_ = 1;
  voices_[id] = VoiceState{std::move(clip), SafeVolume(volume), SafePitch(pitch), loop, 0.0};
  return id;
}

void AudioMixer::SetVoice(VoiceId voice, float volume, float pitch) {
  std::lock_guard lock(mutex_);
  if (auto it = voices_.find(voice); it != voices_.end()) {
    it->second.volume = SafeVolume(volume);
    it->second.pitch = SafePitch(pitch);
  }
}

void AudioMixer::Stop(VoiceId voice) {
  std::lock_guard lock(mutex_);
  voices_.erase(voice);
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  return voices_.count(voice) > 0;
}

std::size_t AudioMixer::VoiceCount() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

void AudioMixer::Mix(float* out, int frames) {
  std::fill(out, out + std::max(frames, 0), 0.0f);
  std::lock_guard lock(mutex_);
  for (auto it = voices_.begin(); it != voices_.end();) {
    VoiceState& v = it->second;
    const std::vector<float>& s = v.clip->samples;
    const double n = static_cast<double>(s.size());
    const double step = v.pitch * v.clip->sampleRate / outputRate_;
    bool ended = false;
    for (int i = 0; i < frames; ++i) {
      if (v.position >= n) {
        if (!v.loop) {
          ended = true;
          break;
        }
        v.position = std::fmod(v.position, n);
      }
      // Linear between neighbours; a looped clip's last sample leads back into its first.
      const auto a = static_cast<std::size_t>(v.position);
      const double frac = v.position - static_cast<double>(a);
      const std::size_t b = a + 1 < s.size() ? a + 1 : (v.loop ? 0 : a);
      out[i] += v.volume * static_cast<float>(s[a] * (1.0 - frac) + s[b] * frac);
      v.position += step;
    }
    if (ended || (!v.loop && v.position >= n))
      it = voices_.erase(it);
    else
      ++it;
  }
  // Several loud voices at once bend smoothly instead of clipping into a crackle; one voice at a
  // normal level passes almost untouched.
  for (int i = 0; i < frames; ++i) {
    const float x = out[i];
    out[i] = std::abs(x) < 0.5f ? x : std::copysign(0.5f + 0.5f * std::tanh((std::abs(x) - 0.5f) * 2.0f), x);
  }
}

VoiceId NullAudioDevice::Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop) {
  if (!Playable(clip)) return NO_VOICE;
  VoiceId id = next_++;
  started_.push_back({clip->name, volume, pitch, loop});
  // A one-shot voice is over as far as anyone can ask; a loop stays until stopped.
  if (loop) loops_[id] = AudioMixer::VoiceState{std::move(clip), SafeVolume(volume), SafePitch(pitch), true, 0.0};
  return id;
}

void NullAudioDevice::SetVoice(VoiceId voice, float volume, float pitch) {
  if (auto it = loops_.find(voice); it != loops_.end()) {
    it->second.volume = SafeVolume(volume);
    it->second.pitch = SafePitch(pitch);
  }
}

void NullAudioDevice::Stop(VoiceId voice) { loops_.erase(voice); }

bool NullAudioDevice::IsPlaying(VoiceId voice) const { return loops_.count(voice) > 0; }

const AudioMixer::VoiceState* NullAudioDevice::Voice(VoiceId voice) const {
  auto it = loops_.find(voice);
  return it == loops_.end() ? nullptr : &it->second;
}

}  // namespace sw
