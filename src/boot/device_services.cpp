#include "boot/device_services.h"

#include "platform/backends/sdl_audio/sdl_audio_device.h"
#include "platform/backends/sdl_gles/sdl_url_opener.h"
#include "platform/services/services.h"

namespace sw {

void InstallDeviceServices(DisplayMode mode) {
  if (mode == DisplayMode::Window) {
    Services::SetUrlOpener(std::make_unique<SdlUrlOpener>());
    if (std::unique_ptr<SdlAudioDevice> audio = SdlAudioDevice::Open())
      Services::SetAudio(std::move(audio));
    else
      Services::SetAudio(std::make_unique<NullAudioDevice>());
    return;
  }
  Services::SetUrlOpener(std::make_unique<LoggingUrlOpener>());
  Services::SetAudio(std::make_unique<NullAudioDevice>());
}

}  // namespace sw
