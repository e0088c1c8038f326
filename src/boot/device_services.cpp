/*
 * Fills the sound, address-opening and picture-saving slots of Services, choosing by display mode,
 * build target and session options. Both install functions run at session start;
 * DispatchDeviceServices then calls the installed picture saver each frame, so installing must
 * come first.
 */
#include "boot/device_services.h"

#ifdef __EMSCRIPTEN__
#include "platform/backends/web/web_picture_saver.h"
#else
#include "platform/backends/desktop/desktop_picture_saver.h"
#endif
#include "platform/backends/sdl_audio/sdl_audio_device.h"
#include "platform/backends/sdl_gles/sdl_url_opener.h"
#include "platform/services/services.h"
#include "platform/storage/paths.h"

namespace sw {

void InstallDeviceServices(DisplayMode mode) {
  if (mode == DisplayMode::Window) {
    Services::SetUrlOpener(std::make_unique<SdlUrlOpener>());
    // Open can come back empty; the null device then fills the slot and the game runs on without
    // sound.
    if (std::unique_ptr<SdlAudioDevice> audio = SdlAudioDevice::Open())
      Services::SetAudio(std::move(audio));
    else
      Services::SetAudio(std::make_unique<NullAudioDevice>());
    return;
  }
  Services::SetUrlOpener(std::make_unique<LoggingUrlOpener>());
  Services::SetAudio(std::make_unique<NullAudioDevice>());
}

void InstallPictureSaver(const SessionOptions& options, Paths& paths) {
#ifdef __EMSCRIPTEN__
  // A page has no folder of the player's to write to: the browser downloads the picture.
  (void)options;
  (void)paths;
  Services::SetPictureSaver(std::make_unique<WebPictureSaver>());
#else
  std::filesystem::path folder = options.picturesDir;
  // An explicit picturesDir wins. With neither it nor memoryPreferences, the path stays empty.
  if (folder.empty() && options.memoryPreferences) folder = paths.DataDir() / "pictures";
  Services::SetPictureSaver(std::make_unique<DesktopPictureSaver>(folder));
#endif
}

void DispatchDeviceServices() { Services::PictureSaver().Dispatch(); }

}  // namespace sw
