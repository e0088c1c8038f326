#pragma once
// Sound output of the device: short clips played once or looped, each voice with its own volume
// and pitch. The game's code makes its sounds in memory, so a clip is plain samples.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sw {

/// Mono samples in [-1, 1] at a sample rate.
struct AudioClip {
  std::string name;
  int sampleRate = 48000;
  std::vector<float> samples;
  float Seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

using VoiceId = std::uint32_t;
constexpr VoiceId NO_VOICE = 0;

class IAudioDevice {
 public:
  virtual ~IAudioDevice() = default;
  /// Starts a voice; a one-shot voice ends by itself, a looped one plays until stopped. Pitch 1
  /// plays the clip as made, 2 an octave up and twice as fast.
  virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop) = 0;
  /// Changes a playing voice; a voice that has ended is left alone.
  virtual void SetVoice(VoiceId voice, float volume, float pitch) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  /// The rate clips are best made at (others are resampled).
  virtual int SampleRate() const = 0;
  /// What the device is: "null" (heard by nobody) or the system's driver.
  virtual std::string Name() const = 0;
};

/// Mixes voices into a buffer: what a real device's output callback runs, and what tests listen to.
/// Every member may be called from the game's thread and the device's thread at once.
class AudioMixer {
 public:
  struct VoiceState {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    double position = 0.0;  // in the clip's samples
  };

  explicit AudioMixer(int outputRate) : outputRate_(outputRate) {}
  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop);
  void SetVoice(VoiceId voice, float volume, float pitch);
  void Stop(VoiceId voice);
  bool IsPlaying(VoiceId voice) const;
  std::size_t VoiceCount() const;
  /// Writes `frames` mono samples: the sum of every voice, softly limited to [-1, 1]. Voices that
  /// run out end.
  void Mix(float* out, int frames);
  int OutputRate() const { return outputRate_; }

 private:
  int outputRate_;
  VoiceId next_ = 1;
  std::map<VoiceId, VoiceState> voices_;
  mutable std::mutex mutex_;
};

/// No speaker: nothing is mixed, one-shot voices are over as soon as they start and loops keep
/// their volume and pitch until stopped, so what is playing can be asked. Headless runs and tests
/// use it.
class NullAudioDevice : public IAudioDevice {
 public:
  struct Started {
    std::string clip;
    float volume;
    float pitch;
    bool loop;
  };
  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop) override;
  void SetVoice(VoiceId voice, float volume, float pitch) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  int SampleRate() const override { return 48000; }
  std::string Name() const override { return "null"; }

  /// Every voice started, in order.
  const std::vector<Started>& StartedVoices() const { return started_; }
  /// The voice's volume and pitch now, for a looped voice that is still playing.
  const AudioMixer::VoiceState* Voice(VoiceId voice) const;

 private:
  VoiceId next_ = 1;
  std::vector<Started> started_;
  std::map<VoiceId, AudioMixer::VoiceState> loops_;
};

}  // namespace sw
