// The report's brush, checked by running the example that docs/SCRIPTING.md gives.
#include "boot/script_runner.h"
#include "support/docs_sections.h"
#include "support/game_harness.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace sw;

namespace {

class BrushReport : public test::GameTest {};

}  // namespace

TEST_F(BrushReport, TheDocumentedExampleReportsThePaintingBrush) {
  // The blocks come in the guide's order: the first is the script run below, the second the piece
  // of the report compared with its result.
  const auto blocks = test::BlocksOfSection("## Brush");
  ASSERT_EQ(blocks.size(), 2u) << "the script and the part of the report it shows";
  Boot();
  EXPECT_TRUE(session->Report()["brush"].is_null()) << "no brush before the colour stage";
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "spoolwright_brush_report.json";
  std::string script = blocks[0];
  // Sends the report to the temporary folder instead of the working directory. If the guide stops
  // naming brush.json, `find` gives npos and `replace` throws, so the two names must change
  // together.
  script.replace(script.find("brush.json"), std::string("brush.json").size(), file.string());
  ScriptRunner runner(*session, DT);
  const ScriptResult result = runner.Run(nlohmann::json::parse(script));
  ASSERT_TRUE(result.ok) << result.error;
  std::ifstream in(file);
  const nlohmann::json report = nlohmann::json::parse(in);
  std::filesystem::remove(file);

  // The guide shows one member of the report without its surroundings; the added braces make it an
  // object that can be parsed.
  const nlohmann::json shown = nlohmann::json::parse("{" + blocks[1] + "}")["brush"];
  const nlohmann::json& brush = report["brush"];
  ASSERT_TRUE(brush.is_object());
  // The type and the flags must match exactly, while the colour, being floats that went through
  // text, gets a small tolerance.
  for (const char* key : {"type", "active", "painting"}) EXPECT_EQ(brush[key], shown[key]) << key;
  ASSERT_EQ(brush["color"].size(), 4u);
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(brush["color"][i].get<float>(), shown["color"][i].get<float>(), 1e-6f);
  ASSERT_EQ(brush["position"].size(), 3u);
  EXPECT_NEAR(brush["position"][0].get<float>(), 0.0f, 0.05f) << "under the finger at the middle";
}

TEST_F(BrushReport, PickingAPaintColourOutsideTheColourStageFails) {
  Boot();
  ScriptRunner runner(*session, DT);
  // The first step is well formed, so it is the stage that stops it. The other two, with three
  // numbers and with a name, must fail as well.
  for (const char* step :
       {R"([{"paintColor": [1, 0, 0, 1]}])", R"([{"paintColor": [1, 0, 0]}])", R"([{"paintColor": "red"}])"}) {
    EXPECT_FALSE(runner.Run(nlohmann::json::parse(step)).ok) << step;
  }
}
