#pragma once
// A script step that stands in for the result screen, which has no screen yet: it goes on to the
// next level through the same entry points the claimed reward's flow uses.
#include <string>

namespace sw {

/// In a finished level (state Result): the current level number moves on by one and the game
/// scene is rebuilt with that level behind the main screen, as after a claimed reward; no coins
/// are paid. False with the reason in error anywhere else.
bool RunNextLevel(std::string& error);

}  // namespace sw
