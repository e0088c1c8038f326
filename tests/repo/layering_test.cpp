/*
 * Runs the include check twice over: on the project's real source tree, which must give no breach,
 * and on small made-up trees that each show one rule. The made-up cases guard the first test,
 * since a checker that found nothing at all would pass it. Each case goes through the checker as a
 * map of path to text and needs no files on disk.
 */
#include "repo/layering.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace sw::test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

TEST(Layering, TheSourceTreeKeepsTheFolderOrder) {
  // The macro must expand to a string literal, because it is joined to "/src" by literal
  // concatenation. The matcher prints the breaches it finds, so a failure names file and line.
  const auto breaches = FindLayeringBreaches(ReadSourceTree(SPOOLWRIGHT_SOURCE_DIR "/src"));
  EXPECT_THAT(breaches, IsEmpty()) << "docs/LAYERS.md gives the order";
}

TEST(Layering, EachKindOfBreachIsFound) {
  struct Case {
    const char* name;
    // An included file must be listed too, even with empty text: quoted includes of unlisted files
    // are skipped, and the case would then find no breach.
    std::map<std::string, std::string> files;
    const char* expected;  // empty: no breach
  };
  // Each case is built to break one rule only. The engine cycle runs through three headers, so its
  // folders form a circle but its headers do not; the header cycle stays inside one folder, so no
  // folder cycle is reported with it.
  const Case cases[] = {
      {"downward include", {{"core/level.cpp", "#include \"model/game_events.h\"\n"}, {"model/game_events.h", ""}}, ""},
      {"upward include",
       {{"core/level.cpp", "#include \"ui/game_screen.h\"\n"}, {"ui/game_screen.h", ""}},
       "core includes ui/game_screen.h of the higher folder ui"},
      {"platform into the game",
       {{"platform/ui/button.cpp", "#include \"model/saves/saves.h\"\n"}, {"model/saves/saves.h", ""}},
       "higher folder model"},
      {"game into content",
       {{"ui/main_screen.cpp", "#include \"content/ui/ui_kit.h\"\n"}, {"content/ui/ui_kit.h", ""}},
       "higher folder content"},
      {"game into a backend",
       {{"coil/coil.cpp", "#include \"platform/backends/bullet/bullet_physics_world.h\"\n"},
        {"platform/backends/bullet/bullet_physics_world.h", ""}},
       "backend header"},
      {"engine area into a backend",
       {{"platform/physics/physics_world.cpp", "#include \"platform/backends/bullet/world.h\"\n"},
        {"platform/backends/bullet/world.h", ""}},
       "backend header"},
      {"boot picks a backend",
       {{"boot/game_session.cpp", "#include \"platform/backends/null/null_display.h\"\n"},
        {"platform/backends/null/null_display.h", ""}},
       ""},
      {"library in game code", {{"model/saves/position.h", "#include <nlohmann/json.hpp>\n"}}, "<nlohmann/json.hpp>"},
      {"library in an engine interface", {{"platform/storage/record.h", "#include <sqlite3.h>\n"}}, "engine interface"},
      {"library in engine implementation", {{"platform/storage/record.cpp", "#include <nlohmann/json.hpp>\n"}}, ""},
      {"library in an engine detail header",
       {{"platform/storage/detail/tree.h", "#include <nlohmann/json.hpp>\n"}},
       ""},
      {"game into an engine detail header",
       {{"model/saves/saves.cpp", "#include \"platform/storage/detail/tree.h\"\n"},
        {"platform/storage/detail/tree.h", ""}},
       "an engine area's implementation"},
      {"SDL in the game", {{"ui/game_screen.cpp", "#include <SDL2/SDL.h>\n"}}, "<SDL2/SDL.h>"},
      {"standard headers are fine", {{"ui/game_screen.cpp", "#include <vector>\n#include <glm/glm.hpp>\n"}}, ""},
      {"unplaced folder", {{"misc/thing.cpp", ""}}, "no place in the order"},
      {"engine areas cycle",
       {{"platform/render/a.h", "#include \"platform/ui/b.h\"\n"},
        {"platform/ui/b.h", "#include \"platform/render/c.h\"\n"},
        {"platform/render/c.h", ""}},
       "folder cycle: platform/render -> platform/ui -> platform/render"},
      {"header cycle",
       {{"coil/a.h", "#include \"coil/b.h\"\n"}, {"coil/b.h", "#include \"coil/a.h\"\n"}},
       "header cycle: coil/a.h -> coil/b.h -> coil/a.h"},
      {"a source and its header are no cycle",
       {{"coil/a.cpp", "#include \"coil/a.h\"\n#include \"coil/b.h\"\n"},
        {"coil/a.h", ""},
        {"coil/b.h", "#include \"coil/a.h\"\n"}},
       ""},
  };
  for (const Case& c : cases) {
    // Names the case in a failure message, as all of them share the assertions below.
    SCOPED_TRACE(c.name);
    const auto breaches = FindLayeringBreaches(c.files);
    if (std::string(c.expected).empty()) {
      EXPECT_THAT(breaches, IsEmpty());
    } else {
      // ElementsAre with one matcher demands exactly one breach, so a second report for the same
      // include fails as well. The text is matched in part, which leaves the path and line prefix
      // free.
      EXPECT_THAT(breaches, ElementsAre(HasSubstr(c.expected)));
    }
  }
}
