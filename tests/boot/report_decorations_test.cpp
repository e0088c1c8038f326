// The report's decoration catalogue, checked by running the example that docs/SCRIPTING.md gives.
#include "boot/script_runner.h"
#include "content/decorations/decoration_kinds.h"
#include "support/docs_sections.h"
#include "support/game_harness.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace sw;

namespace {

class CatalogueReport : public test::GameTest {};

}  // namespace

TEST_F(CatalogueReport, TheDocumentedExampleReportsEveryKindInPaletteOrder) {
  const auto blocks = test::BlocksOfSection("## Decorations");
  ASSERT_EQ(blocks.size(), 2u) << "the script and the part of the report it shows";
  Boot();
  // The example writes catalogue.json; here it goes to a scratch file instead.
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "spoolwright_catalogue_report.json";
  std::string script = blocks[0];
  // `replace` throws if the script no longer names catalogue.json, so a renamed file in the guide
  // shows up here.
  script.replace(script.find("catalogue.json"), std::string("catalogue.json").size(), file.string());
  ScriptRunner runner(*session, DT);
  ASSERT_TRUE(runner.Run(nlohmann::json::parse(script)).ok);
  std::ifstream in(file);
  const nlohmann::json report = nlohmann::json::parse(in);
  std::filesystem::remove(file);

  // JSON arrays are equal only with the same elements in the same order, so building the list from
  // Kinds() in its own order checks both completeness and order.
  nlohmann::json ids = nlohmann::json::array();
  for (const DecorationKind& kind : DecorationContent::Kinds()) ids.push_back(kind.id);
  EXPECT_EQ(report["catalogue"], ids);
  // A new decoration kind changes `ids` by itself, but the guide's text is written by hand: this
  // check fails until the guide lists the kind in its place.
  EXPECT_EQ(nlohmann::json::parse("{" + blocks[1] + "}")["catalogue"], ids) << "the guide shows the real list";
}
