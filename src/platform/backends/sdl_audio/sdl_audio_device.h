#pragma once
#include "platform/services/audio.h"

#include <cstdint>
#include <memory>

namespace sw {

/// The system's sound output through SDL: one mono float stream fed by an AudioMixer from SDL's
/// audio thread.
class SdlAudioDevice : public IAudioDevice {
 public:
  /// None when the system has no sound output (no driver, no device): the caller goes on silent.
  static std::unique_ptr<SdlAudioDevice> Open();
  ~SdlAudioDevice() override;

  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop) override;
  void SetVoice(VoiceId voice, float volume, float pitch) override { mixer_.SetVoice(voice, volume, pitch); }
  void Stop(VoiceId voice) override { mixer_.Stop(voice); }
  bool IsPlaying(VoiceId voice) const override { return mixer_.IsPlaying(voice); }
  int SampleRate() const override { return mixer_.OutputRate(); }
  std::string Name() const override { return driver_; }

 private:
  SdlAudioDevice(std::uint32_t device, int rate, std::string driver);
  static void Callback(void* self, std::uint8_t* stream, int bytes);

  AudioMixer mixer_;
  std::uint32_t device_ = 0;
  std::string driver_;
};

}  // namespace sw
