#pragma once
#include "boot/game_session.h"

#include <nlohmann/json.hpp>

namespace sw {

class Paths;

/// Where the gallery's shared pictures go: --pictures-dir when given; a test's session (preferences
/// in memory) keeps them in its data folder, never the player's pictures; else the desktop's
/// pictures folder. In a browser page the picture is downloaded instead.
void InstallPictureSaver(const SessionOptions& options, Paths& paths);

/// The gallery's share: `count` (pictures asked for in this run) and `last` (null before the
/// first): `ok`, `spool`, `path`, `shownPath`, `width`, `height`, `message` (the toast's text).
nlohmann::json ShareReport();

}  // namespace sw
