/*
 * Opens the default sound output and feeds it from the mixer. Open starts the audio subsystem,
 * opens the device paused and lets it run last. From then on SDL calls Callback on its own thread,
 * and Callback fills each buffer from the mixer_ that Play adds voices to.
 */
#include "platform/backends/sdl_audio/sdl_audio_device.h"

#include "platform/core/log.h"

#include <SDL2/SDL.h>

namespace sw {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info("Audio: no sound output ({}); the game plays silent", SDL_GetError());
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  // About 21 ms a buffer: a tap is heard with the press, and the thread wakes rarely.
  want.samples = 1024;
  want.callback = &SdlAudioDevice::Callback;
  // The device starts paused and the callback's owner is set before it runs.
  auto* holder = new SdlAudioDevice(0, want.freq, SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "sdl");
  std::unique_ptr<SdlAudioDevice> device(holder);
  want.userdata = holder;
  SDL_AudioSpec have{};
  // The last argument allows no format changes, so SDL converts if it must and the mixer's rate
  // stays right.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    Log::Info("Audio: no sound output ({}); the game plays silent", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  holder->device_ = id;
  SDL_PauseAudioDevice(id, 0);
  Log::Info("Audio: {} at {} Hz", holder->driver_, have.freq);
  return device;
}

SdlAudioDevice::SdlAudioDevice(std::uint32_t device, int rate, std::string driver)
    : mixer_(rate), device_(device), driver_(std::move(driver)) {}

SdlAudioDevice::~SdlAudioDevice() {
  // Closing ends the callbacks before mixer_ is destroyed. A device_ of 0 means Open failed and
  // has already quit the subsystem.
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

VoiceId SdlAudioDevice::Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop) {
  return mixer_.Play(std::move(clip), volume, pitch, loop);
}

void SdlAudioDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  // In mono, 4096 bytes are 1024 samples.
  device->mixer_.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

}  // namespace sw
