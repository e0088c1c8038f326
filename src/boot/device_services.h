#pragma once
#include "boot/game_session.h"

namespace sw {

class Paths;

/// The device's sound output and its way of opening addresses: the system's own in a window,
/// silent and logged otherwise, so headless QA runs and tests neither play sound nor start a
/// browser.
void InstallDeviceServices(DisplayMode mode);

/// Where the gallery's shared pictures go: --pictures-dir when given; a test's session (preferences
/// in memory) keeps them in its data folder, never the player's pictures; else the desktop's
/// pictures folder. In a browser page the picture is downloaded instead.
void InstallPictureSaver(const SessionOptions& options, Paths& paths);

/// Once a frame on the main thread, before the components run: hands the answers of finished
/// picture saves to the game.
void DispatchDeviceServices();

}  // namespace sw
