// Every example in the README and in docs/SCRIPTING.md, run as a newcomer would from a folder of
// their own, checked against what the docs say it shows. An example without a check, or a check
// whose example left the docs, fails: the docs cannot rot quietly.
#include "support/app_runner.h"

#include "platform/render/image.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

using namespace sw;
using nlohmann::json;

namespace {

// The root of the repository, given as a macro at compile time. The docs are read from here, and
// arguments that start with docs/ are resolved against it, because the runs themselves happen in
// another folder.
const std::filesystem::path SOURCE = SPOOLWRIGHT_SOURCE_DIR;

// One runnable example as cut out of a doc. The same text is used twice: Key() turns it into the
// name its check is found by, and the test turns it into the arguments or the script file of the
// run.
struct Example {
  // The doc's path relative to SOURCE. It appears in failure messages, and its last part goes into
  // the test's name.
  std::string doc;
  /// A scripts/play command line, or a script's JSON text.
  std::string text;
  // Chooses both how Key() builds the lookup key and how the run is started: a script is written
  // to a file first, a command line is split into words.
  bool isScript = false;
};

// `scripts/play ...` command lines (in code blocks or inline code) and ```json blocks.
std::vector<Example> FindExamples() {
  // Kept in a fixed order: the commands of the README, its JSON blocks, then the same for the
  // scripting guide. The position ends up in the test names, so a new example shifts the numbers
  // of those after it. Repeats are not merged: an example that stands in both docs is run twice
  // against the same check.
  std::vector<Example> found;
  for (const char* doc : {"README.md", "docs/SCRIPTING.md"}) {
    const std::string text = test::ReadText(SOURCE / doc);
    // The match ends at a backtick or a line end, so inline code stops at its closing backtick and
    // a command in a code block has to stand on one line. The arguments are optional in the
    // pattern, so a bare mention matches too and is dropped below.
    const std::regex command(R"(scripts/play( [^`\n]*)?)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), command); it != std::sregex_iterator(); ++it) {
      // A copy, because the spaces at its end are cut. Commands are looked up by their exact text,
      // and one space left over would keep the line from matching its key in Checks().
      std::string line = it->str();
      while (!line.empty() && line.back() == ' ') line.pop_back();
      // "scripts/play ..." and a bare "scripts/play" name the tool, they are not examples of it.
      if (line == "scripts/play" || line.find("...") != std::string::npos) continue;
      found.push_back({doc, line, false});
    }
    // Every block fenced as json counts as an example, so a fragment that is not a whole script
    // would fail for want of a check. The fence with its line end is 8 characters long, hence the
    // offset to the first character of the script. The text is kept raw here and parsed only in
    // Key().
    for (std::size_t at = text.find("```json\n"); at != std::string::npos; at = text.find("```json\n", at + 1)) {
      const std::size_t begin = at + 8, end = text.find("```", begin);
      found.push_back({doc, text.substr(begin, end - begin), true});
    }
  }
  return found;
}

// Splits on white space alone and knows nothing of shell quoting: a quoted argument with a space
// in it would come out as two words with the quotes still on them. Commands in the docs have to do
// without such arguments.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// How much a ring has gained over the height it started with. The height alone would not do, since
// the bare core has one too: a ring that starts at 0.3 and now stands at 0.35 has grown 0.05, and
// an untouched one has grown 0.
float Grown(const json& ring) { return ring["height"].get<float>() - ring["start"].get<float>(); }

// Tests for existence first, so a picture that was not written gives false without a read. Calling
// rfind with position 0 is a starts-with test. Only the four opening bytes of the PNG signature
// are compared; the picture is not decoded. P is no hex digit, so the escape ends after 89.
bool IsPng(const std::filesystem::path& file) {
  return std::filesystem::exists(file) && test::ReadText(file).rfind("\x89PNG", 0) == 0;
}

using Check = std::function<void(const json& report, const std::filesystem::path& cwd)>;

// What the docs say each example shows, keyed by the example as it stands in the docs (a script by
// its steps).
const std::map<std::string, Check>& Checks() {
  // Built on the first call and shared from then on, so iterators into it stay valid between
  // calls. A command's key must equal the line in the docs character for character, also where the
  // literal is split over several source lines. A script's key goes through parse and dump, as in
  // Key(), so its spacing here is free. If two entries had the same key, the map would keep the
  // first and drop the second without a word.
  static const std::map<std::string, Check> checks = {
      {"scripts/play --headless --accept-consent --frames 120 --report -",
       [](const json& r, const std::filesystem::path&) {
         EXPECT_EQ(r["screen"], "Game") << "a first start plays the first level at once";
         EXPECT_EQ(r["prefs"]["current_level_key"], 0);
       }},
      {"scripts/play --headless --accept-consent --pref current_level_key=1 --frames 120 --screenshot main.png",
       [](const json& r, const std::filesystem::path& cwd) {
         // The stored level is what separates this run from the one above: with level 0 stored the
         // game opens straight into play, with level 1 it opens on the main screen.
         EXPECT_EQ(r["screen"], "Main");
         EXPECT_TRUE(IsPng(cwd / "main.png")) << "written where the caller stands";
       }},
      {"scripts/play --headless --accept-consent --frames 120 --screenshot game.png",
       [](const json& r, const std::filesystem::path& cwd) {
         EXPECT_EQ(r["screen"], "Game");
         EXPECT_TRUE(IsPng(cwd / "game.png"));
       }},
      {"scripts/play --headless --accept-consent --size 540x960 --script docs/images/twist_script.json --screenshot "
       "twist.png",
       [](const json& r, const std::filesystem::path& cwd) {
         EXPECT_TRUE(IsPng(cwd / "twist.png"));
         EXPECT_TRUE(r["warnings"].empty()) << r["warnings"].dump();
         EXPECT_EQ(r["level"]["state"], "Twist");
         EXPECT_TRUE(r["thread"]["active"].get<bool>()) << "with its thread";
         // Half-wound: the finger stayed over the right half, so the rings the target raises there
         // took thread, the left ones are still the bare core, and the rings the target leaves bare
         // took none; the form is far from done.
         const json& rings = r["coil"]["rings"];
         // The rings are judged in zones. With 30 of them, 0 to 9 must be bare, 15 to 29 are
         // counted if the target raises them, and 10 to 14 are judged only if the target leaves
         // them bare, because the edge of the winding may fall there.
         int raisedRight = 0, woundRight = 0;
         for (std::size_t i = 0; i < rings.size(); ++i) {
           if (i < rings.size() / 3 || !rings[i]["available"].get<bool>()) {
             EXPECT_LT(Grown(rings[i]), 1e-4f) << "ring " << i << " is bare";
           }
           if (i >= rings.size() / 2 && rings[i]["available"].get<bool>()) {
             ++raisedRight;
             // The comparison adds 0 or 1. The limit of 0.02 lies well above the 0.0001 that still
             // counts as bare, so a trace of thread does not make a ring wound.
             woundRight += Grown(rings[i]) > 0.02f;
           }
         }
         // Keeps the next line meaningful. At least 6 raised rings are needed, so with one ring of
         // tolerance at least 5 must really be wound; with a single raised ring the next line
         // would accept none at all.
         EXPECT_GT(raisedRight, 5);
         EXPECT_GE(woundRight, raisedRight - 1) << "of " << raisedRight;
         // A window rather than a value: the lower bound shows that the winding counts towards the
         // score, the upper one that the level was pictured before it was done.
         EXPECT_GT(r["progress"]["size"].get<float>(), 0.05f);
         EXPECT_LT(r["progress"]["size"].get<float>(), 0.9f);
       }},
      {"scripts/play --headless --accept-consent --size 540x960 --script docs/images/level_first_script.json",
       [](const json& r, const std::filesystem::path& cwd) {
         EXPECT_TRUE(IsPng(cwd / "level_first.png"));
         EXPECT_EQ(r["screen"], "Game");
         EXPECT_EQ(r["level"]["levelIndex"], 0);
         EXPECT_EQ(r["targets"]["ready"], true);
         EXPECT_EQ(r["hud"]["picture"], 0) << "the HUD shows the first level's form";
         EXPECT_EQ(r["palette"]["colors"].size(), 1u) << "a single bulge in one colour";
       }},
      {"scripts/play --headless --accept-consent --size 540x960 --pref current_level_key=27 --level 27 --script "
       "docs/images/level_late_script.json",
       [](const json& r, const std::filesystem::path& cwd) {
         EXPECT_TRUE(IsPng(cwd / "level_late.png"));
         for (const char* name : {"target_form.png", "target_color.png", "target_finished.png"})
           EXPECT_TRUE(IsPng(cwd / "level_late_targets" / name)) << name;
         EXPECT_EQ(r["level"]["levelIndex"], 27);
         EXPECT_EQ(r["palette"]["colors"].size(), 3u) << "three colours";
         // The list holds one entry for each kind, not for each piece, so three stars and a moon
         // give two names. The order is compared as well.
         EXPECT_EQ(r["decorKinds"], json::array({"moon", "star"})) << "a moon and three stars";
         EXPECT_GT(r["progress"]["size"].get<float>(), 0.1f) << "some winding";
         EXPECT_EQ(r["hud"]["picture"], 0);
         EXPECT_EQ(r["hud"]["nextButton"], true);
       }},
      {"scripts/play --headless --accept-consent --size 270x480 --level 10 --autoplay --report -",
       [](const json& r, const std::filesystem::path&) {
         EXPECT_EQ(r["level"]["state"], "Result");
         // Has to be an ASSERT: the lines below index into the result by key, and on a const json
         // that is null this would throw instead of giving a readable failure.
         ASSERT_TRUE(r["result"].is_object()) << "the run ends once the result is built";
         EXPECT_EQ(r["result"]["levelNumber"], 10);
         EXPECT_GE(r["result"]["progress"].get<float>(), 0.9f);
         EXPECT_EQ(r["result"]["stars"], 3);
         EXPECT_TRUE(r["result"]["tier"].is_number());
         EXPECT_TRUE(r["result"]["reward"].is_number());
         EXPECT_EQ(r["palette"]["colors"].size(), 2u);
         EXPECT_TRUE(r["warnings"].empty()) << r["warnings"].dump();
       }},
      {json::parse(R"([{"resize": [270, 480]}, {"autoplay": "Twist"}, {"click": "Color0"}, {"down": [135, 240]},
                       {"wait": 1}, {"up": [135, 240]}, {"report": "colour.json"}])")
           .dump(),
       [](const json&, const std::filesystem::path& cwd) {
         // The state is read from the report the script wrote as its last step. The script has no
         // report to stdout, so the test adds one of its own, which this check has no use for.
         const json r = json::parse(test::ReadText(cwd / "colour.json"));
         EXPECT_EQ(r["level"]["state"], "Color");
         EXPECT_EQ(r["palette"]["active"], 0);
         ASSERT_EQ(r["palette"]["colors"].size(), 1u);
         EXPECT_EQ(r["brush"]["color"], r["palette"]["colors"][0]) << "the brush paints with the selected colour";
         int painted = 0;
         // Compares whole colour arrays, element by element and without tolerance. That works
         // because both sides come from the same report, where a painted ring carries the very
         // numbers of the palette's entry.
         for (const json& ring : r["coil"]["rings"]) painted += ring["color"] == r["palette"]["colors"][0];
         EXPECT_GT(painted, 2) << "the rings under the brush took the colour";
         EXPECT_GT(r["progress"]["size"].get<float>(), 0.8f) << "the bot wound the coil close to its target";
       }},
      {"scripts/play --headless --accept-consent --size 540x960 --pref current_level_key=13 --level 13 --script "
       "docs/images/colour_stage_script.json",
       [](const json& r, const std::filesystem::path& cwd) {
         EXPECT_TRUE(IsPng(cwd / "colour_stage.png"));
         EXPECT_EQ(r["level"]["state"], "Color");
         // Counted from 0, so 1 is the second entry, and the next line uses the same index to look
         // up the colour the brush must carry.
         EXPECT_EQ(r["palette"]["active"], 1) << "the second colour picked";
         EXPECT_EQ(r["brush"]["color"], r["palette"]["colors"][1]);
         EXPECT_TRUE(r["warnings"].empty()) << r["warnings"].dump();
       }},
      {"scripts/play --headless --accept-consent --size 270x480 --pref current_level_key=30 --pref "
       "IS_COLOUR_SYMBOLS_KEY=1 --level 30 --script "
       "docs/examples/colour_symbols.json",
       [](const json& r, const std::filesystem::path&) {
         EXPECT_EQ(r["settings"]["colourSymbols"], 1);
         EXPECT_EQ(r["level"]["state"], "Color");
         // An index into the list of symbols on the next line: counted from 0, entry 3 is the
         // hourglass.
         EXPECT_EQ(r["palette"]["active"], 3);
         EXPECT_EQ(r["palette"]["symbols"], json::parse(R"(["circle", "triangle", "diamond", "hourglass", "square"])"));
         EXPECT_GE(r["palette"]["ringSymbols"].get<int>(), 1) << "the violet's rings shine with its hourglass";
         EXPECT_TRUE(r["warnings"].empty()) << r["warnings"].dump();
       }},
      {"scripts/play --headless --accept-consent --size 540x960 --pref current_level_key=30 --pref "
       "IS_COLOUR_SYMBOLS_KEY=1 --level 30 --script "
       "docs/images/colour_symbols_script.json",
       [](const json& r, const std::filesystem::path& cwd) {
         EXPECT_TRUE(IsPng(cwd / "colour_symbols.png"));
         EXPECT_EQ(r["palette"]["symbols"].size(), 5u);
         EXPECT_EQ(r["palette"]["symbols"][3], "hourglass") << "the picked colour's symbol";
         EXPECT_GE(r["palette"]["ringSymbols"].get<int>(), 1);
         EXPECT_TRUE(r["warnings"].empty()) << r["warnings"].dump();
       }},
      {"scripts/play --headless --accept-consent --level 12 --frames 10 --script docs/examples/level_target.json",
       [](const json& r, const std::filesystem::path& cwd) {
         for (const char* name : {"target_form.png", "target_color.png", "target_finished.png"})
           EXPECT_TRUE(IsPng(cwd / "targets" / name)) << name;
         // Written by a step of the script, so it tells of the moment of that step, while the
         // other report, r, tells of the end of the run.
         const json written = json::parse(test::ReadText(cwd / "level.json"));
         EXPECT_EQ(written["level"]["levelIndex"], 12);
         // The flag --level picks the level for this run only. No --pref was given, so the stored
         // key stays at 0 while level 12 is being played.
         EXPECT_EQ(r["prefs"]["current_level_key"], 0) << "the stored progress is left as it is";
         EXPECT_GT(written["progress"]["size"].get<float>(), 0.0f);
       }},
      {json::parse(R"([{"frames": 10}, {"targets": "targets"}, {"down": [540, 1000]}, {"wait": 3},
                       {"up": [540, 1000]}, {"report": "level.json"}])")
           .dump(),
       [](const json&, const std::filesystem::path& cwd) {
         for (const char* name : {"target_form.png", "target_color.png", "target_finished.png"})
           EXPECT_TRUE(IsPng(cwd / "targets" / name)) << name;
         const json written = json::parse(test::ReadText(cwd / "level.json"));
         EXPECT_EQ(written["targets"]["ready"], true);
         EXPECT_GT(written["progress"]["size"].get<float>(), 0.05f) << "the middle of the first level's bulge is wound";
         EXPECT_EQ(written["hud"]["picture"], 0);
       }},
      {json::parse(R"([{"frames": 30}, {"report": "catalogue.json"}])").dump(),
       [](const json& r, const std::filesystem::path& cwd) {
         const json written = json::parse(test::ReadText(cwd / "catalogue.json"));
         EXPECT_EQ(written["catalogue"], r["catalogue"]);
         // The length is asserted before the first entry is read, because indexing a const json
         // array does not check its bounds.
         ASSERT_GE(r["catalogue"].size(), 10u) << "every decoration kind, by id";
         EXPECT_EQ(r["catalogue"][0], "bow");
       }},
      {json::parse(R"([{"frames": 30}, {"down": [540, 900]}, {"wait": 2}, {"up": [540, 900]},
                       {"click": "FinishButton"}, {"paintColor": [0.9, 0.2, 0.25, 1]}, {"down": [540, 900]},
                       {"wait": 1}, {"report": "brush.json"}])")
           .dump(),
       [](const json& r, const std::filesystem::path& cwd) {
         const json written = json::parse(test::ReadText(cwd / "brush.json"));
         // The report is the last step of the script, so nothing moves the brush between it and
         // the end of the run, and the two can be compared as whole objects.
         EXPECT_EQ(written["brush"], r["brush"]);
         EXPECT_EQ(r["level"]["state"], "Color");
         EXPECT_EQ(r["brush"]["type"], "Swipe");
         EXPECT_TRUE(r["brush"]["painting"].get<bool>()) << "the finger is still down";
         int painted = 0;
         // Only the red part is compared, with 0.9 from the paintColor step. The value passes
         // through a float on its way into the report, so a small tolerance stands in for
         // equality.
         for (const json& ring : r["coil"]["rings"]) painted += std::abs(ring["color"][0].get<float>() - 0.9f) < 1e-4f;
         EXPECT_GT(painted, 0) << "the rings under the brush took the red";
       }},
      {json::parse(R"([{"frames": 30}, {"down": [540, 900]}, {"wait": 2.5}, {"up": [540, 900]},
                       {"click": "FinishButton"}, {"frames": 5}, {"report": "hint.json"}])")
           .dump(),
       [](const json& r, const std::filesystem::path& cwd) {
         const json written = json::parse(test::ReadText(cwd / "hint.json"));
         EXPECT_EQ(written["tutorial"], r["tutorial"]);
         EXPECT_EQ(r["level"]["state"], "Color");
         // The whole object is compared, so a further hint added to this part of the report would
         // fail here until the check names it.
         EXPECT_EQ(r["tutorial"], json::parse(R"({"hold": false, "paint": true, "decal": null})"))
             << "the first level shows the paint hint at once";
         // Having no decorations shows in two forms: the decals and the held decoration are null,
         // while the list of placed ones is an empty array. A check that mixed them up would fail,
         // as json does not treat null and [] as equal.
         EXPECT_TRUE(r["decals"].is_null());
         EXPECT_EQ(r["decorations"], json::array());
         EXPECT_TRUE(r["heldDecoration"].is_null());
       }},
      {json::parse(R"([{"claim": "spool_oak"}, {"claim": "thread_twist"}, {"select": "thread_sky"},
                       {"click": "RestartButton"}, {"frames": 90}, {"report": "store.json"}])")
           .dump(),
       [](const json& r, const std::filesystem::path& cwd) {
         const json written = json::parse(test::ReadText(cwd / "store.json"));
         EXPECT_EQ(written["store"], r["store"]);
         const json& store = r["store"];
         // The script has no select step for the spool, so claiming it also put it on. The thread
         // shows the other case: thread_twist is claimed, then thread_sky is selected again, so
         // twist is owned but not worn.
         EXPECT_EQ(store["spool"]["selected"], "spool_oak");
         EXPECT_EQ(store["spool"]["owned"], json::array({"spool_classic", "spool_oak"}));
         EXPECT_EQ(store["spool"]["buys"], 0) << "prizes are not purchases";
         // The price with no purchases made. The two claims have not raised it, since the price
         // goes with the count of buys; after one real purchase it stands at 450, as the skins
         // example shows.
         EXPECT_EQ(store["spool"]["price"], 300);
         EXPECT_EQ(store["thread"]["selected"], "thread_sky");
         EXPECT_EQ(store["thread"]["owned"], json::array({"thread_sky", "thread_twist"}));
         EXPECT_EQ(store["brush"]["selected"], "brush_classic");
         EXPECT_EQ(store["soft"], 0);
         EXPECT_TRUE(r["warnings"].empty()) << r["warnings"].dump();
       }},
      {"scripts/play --headless --accept-consent --size 540x960 --pref soft_currency_key=300 --script "
       "docs/images/skins_script.json",
       [](const json& r, const std::filesystem::path& cwd) {
         EXPECT_TRUE(IsPng(cwd / "skins.png"));
         EXPECT_TRUE(r["warnings"].empty()) << r["warnings"].dump();
         const json& store = r["store"];
         EXPECT_EQ(store["spool"]["selected"], "spool_oak");
         // The sum behind these three lines: the run starts with 300 coins, the first spool costs
         // 300, so one purchase leaves 0 coins and moves the price on to 450.
         EXPECT_EQ(store["spool"]["buys"], 1);
         EXPECT_EQ(store["spool"]["price"], 450) << "the next spool costs more";
         EXPECT_EQ(store["soft"], 0) << "the coins paid for it";
         EXPECT_EQ(store["thread"]["selected"], "thread_candy");
         // The level's target leaves the coil's ends bare; every ring it lets the thread raise is wound.
         int windable = 0, candy = 0;
         // Counts the rings the target raises and, among them, those that carry the candy thread.
         // Rings that are not available are passed over, since no thread can be wound on them and
         // they would spoil the comparison.
         for (const json& ring : r["coil"]["rings"]) {
           if (!ring["available"].get<bool>()) continue;
           ++windable;
           candy += ring["materialId"] == "thread_candy";
         }
         // Without this floor the next line would also pass on a coil with no available rings,
         // where both counts are 0.
         EXPECT_GE(windable, 20);
         EXPECT_EQ(candy, windable) << "the restarted level winds the candy thread across the coil";
       }},
      {"scripts/play --headless --accept-consent --size 540x960 --pref current_level_key=1 --pref "
       "soft_currency_key=1000 --script "
       "docs/images/shop_script.json",
       [](const json& r, const std::filesystem::path& cwd) {
         for (const char* picture : {"shop_spools.png", "shop_roulette.png", "shop_threads.png", "shop_chest.png"})
           EXPECT_TRUE(IsPng(cwd / picture)) << picture;
         EXPECT_TRUE(r["warnings"].empty()) << r["warnings"].dump();
         // A report taken in the middle of the script, while the roulette is still turning. It is
         // compared with r, the state at the end, to show what landing changes.
         const json during = json::parse(test::ReadText(cwd / "shop_roulette.json"));
         const json& roulette = during["shop"]["roulette"];
         EXPECT_EQ(during["shop"]["tab"], "thread");
         EXPECT_EQ(roulette["state"], "running");
         EXPECT_FALSE(during["shop"]["buyEnabled"].get<bool>()) << "no second purchase during the roulette";
         EXPECT_EQ(roulette["candidates"].size(), 5u);
         // The winner is already settled while the roulette runs. It is kept here because the
         // checks on the final report must find this same thread selected in the store and worn by
         // the preview.
         const std::string pick = roulette["pick"];
         EXPECT_EQ(during["preview"]["thread"], "thread_sky") << "the preview waits for the roulette to land";
         // At the end: the brushes' chest page, the thread received worn by the preview.
         const json& shop = r["shop"];
         EXPECT_EQ(shop["tab"], "brush");
         EXPECT_EQ(shop["page"], 1);
         EXPECT_EQ(shop["pageKind"], "chest");
         EXPECT_FALSE(shop["buyShown"].get<bool>());
         EXPECT_EQ(shop["cells"], json::parse(R"([{"id": "brush_golden", "state": "chest"}])"));
         EXPECT_EQ(r["store"]["thread"]["selected"], pick);
         EXPECT_EQ(r["store"]["thread"]["buys"], 1);
         // The run starts with 1000 coins and ends with one thread bought, so that purchase took
         // 200.
         EXPECT_EQ(r["store"]["soft"], 800);
         EXPECT_EQ(r["preview"]["thread"], pick);
         // A list with a single entry: no ring of the preview is left with the old thread.
         EXPECT_EQ(r["preview"]["ringMaterials"], json::array({pick}));
         EXPECT_EQ(r["preview"]["body"], "spool_classic");
         EXPECT_EQ(r["preview"]["brush"], "brush_classic");
       }},
      {json::parse(R"([{"click": "AcceptButton"}, {"frames": 90}, {"report": "-"}])").dump(),
       [](const json& r, const std::filesystem::path&) {
         // This script presses the consent button itself, so the test leaves out --accept-consent
         // for it. With the flag there would be no consent screen for the first step to click on.
         EXPECT_EQ(r["consent"]["state"], "Accepted");
         EXPECT_EQ(r["consent"]["skipped"], "no host configured") << "nothing was sent anywhere";
         EXPECT_EQ(r["screen"], "Game");
         EXPECT_EQ(r["prefs"]["IS_GDPR_ACCEPTED_KEY"], 1);
       }},
      {json::parse(R"([{"down": [60, 900]}, {"wait": 3}, {"screenshot": "held.png"}, {"up": [60, 900]},
                       {"report": "-"}])")
           .dump(),
       [](const json& r, const std::filesystem::path& cwd) {
         EXPECT_TRUE(IsPng(cwd / "held.png"));
         EXPECT_TRUE(r["warnings"].empty()) << r["warnings"].dump();
         // The left end of what the first level's target raises is wound; the bare rings before it
         // and the far end are not.
         const json& rings = r["coil"]["rings"];
         // Moved on by the check inside the loop below, which tests a ring and steps past it. The
         // loop stops on the first ring the target raises, or at the size of the list if it raises
         // none.
         std::size_t first = 0;
         while (first < rings.size() && !rings[first]["available"].get<bool>()) EXPECT_EQ(Grown(rings[first++]), 0.0f);
         // Guards both uses below: it fails if no raised ring was found, and it makes sure the
         // last loop has rings to look at. With 40 rings and the first raised one at 3, ring 3
         // must be wound, 28 to 39 must be bare, and 4 to 27 are not judged, because the winding
         // fades out somewhere among them.
         ASSERT_LT(first + 25, rings.size());
         EXPECT_GT(Grown(rings[first]), 0.05f) << "the left end is wound";
         for (std::size_t i = first + 25; i < rings.size(); ++i) EXPECT_LT(Grown(rings[i]), 1e-4f) << "ring " << i;
       }},
      {"scripts/play --headless --accept-consent --size 540x960 --script docs/images/house_video_script.json "
       "--screenshot "
       "house_video.png",
       [](const json& r, const std::filesystem::path& cwd) {
         EXPECT_TRUE(IsPng(cwd / "house_video.png"));
         EXPECT_TRUE(r["warnings"].empty()) << r["warnings"].dump();
         EXPECT_TRUE(r["ads"]["houseVideo"]["playing"].get<bool>()) << "pictured mid-clip";
         EXPECT_EQ(r["ads"]["lastPlacement"], "Shop");
         EXPECT_EQ(r["ads"]["events"]["OnShowRewarded"], 1);
       }},
      {"scripts/play --headless --accept-consent --size 540x960 --pref current_level_key=1 --pref "
       "IS_RATE_US_SHOWN_KEY=1 --script "
       "docs/images/gallery_room_script.json",
       [](const json& r, const std::filesystem::path& cwd) {
         EXPECT_TRUE(IsPng(cwd / "gallery_room.png"));
         EXPECT_TRUE(r["warnings"].empty()) << r["warnings"].dump();
         // The run starts with level 1 stored, and each of the three levels played adds one: 1 + 3
         // = 4.
         EXPECT_EQ(r["prefs"]["current_level_key"], 4) << "three levels played and gone on from";
         const json& records = r["collection"]["records"];
         // An ASSERT, because both loops below index three entries and indexing a const array is
         // not checked.
         ASSERT_EQ(records.size(), 3u);
         for (int i = 0; i < 3; ++i) EXPECT_EQ(records[i]["name"], "spool_" + std::to_string(i + 1));
         const json& labels = r["gallery"]["labels"];
         ASSERT_EQ(labels.size(), 3u);
         for (int i = 0; i < 3; ++i) {
           EXPECT_EQ(labels[i]["name"], "Label_spool_" + std::to_string(i + 1));
           // The cast cuts the fraction off and does not round: a progress of 0.929 gives 92, not
           // 93. The label has to be cut the same way to match.
           const int percent = static_cast<int>(records[i]["progress"].get<float>() * 100);
           EXPECT_EQ(labels[i]["text"], std::to_string(percent) + "%");
           EXPECT_EQ(labels[i]["stars"], records[i]["stars"]);
         }
       }},
      {"scripts/play --headless --accept-consent --size 540x960 --pref current_level_key=1 --script "
       "docs/images/gallery_empty_script.json",
       [](const json& r, const std::filesystem::path& cwd) {
         EXPECT_TRUE(IsPng(cwd / "gallery_empty.png"));
         EXPECT_TRUE(r["warnings"].empty()) << r["warnings"].dump();
         EXPECT_EQ(r["screen"], "Gallery");
         EXPECT_EQ(r["collection"]["count"], 0);
         // Even an empty gallery has one room, and so one dot, which is lit. Objects compare by
         // their members whatever the order, but a member too many or too few fails.
         EXPECT_EQ(r["gallery"], json::parse(R"({"busy": false, "dots": [true], "empty": true, "labels": [],
                                                  "room": 0, "rooms": 1})"));
       }},
      {"scripts/play --headless --accept-consent --size 540x960 --pref current_level_key=1 --pref "
       "IS_RATE_US_SHOWN_KEY=1 --pictures-dir shared --script docs/images/share_script.json",
       [](const json& r, const std::filesystem::path& cwd) {
         EXPECT_TRUE(IsPng(cwd / "gallery_share.png"));
         EXPECT_TRUE(r["warnings"].empty()) << r["warnings"].dump();
         EXPECT_EQ(r["share"]["count"], 1);
         EXPECT_EQ(r["share"]["pending"], 0) << "the waitFor step waited for the file";
         const json& last = r["share"]["last"];
         // Stops here if the picture was not saved, with the share report as the message, before
         // the lines below go on to the path and the file.
         ASSERT_TRUE(last["ok"].get<bool>()) << r["share"].dump();
         EXPECT_EQ(last["spool"], "spool_1");
         EXPECT_EQ(last["width"], 1024);
         EXPECT_EQ(last["height"], 1024);
         // Into the folder the flag names, under the game's own name of the shown level and the day.
         const std::filesystem::path file = last["path"].get<std::string>();
         // Both sides are resolved first, since the same folder can be spelt in different ways,
         // for example through a symbolic link. The weak form accepts a path that does not exist,
         // so a missing folder ends in a failed comparison and not in an exception.
         EXPECT_EQ(std::filesystem::weakly_canonical(file.parent_path()),
                   std::filesystem::weakly_canonical(cwd / "shared"));
         // The file name counts levels from 1, so the stored level 1 appears as level_2, although
         // the spool on the picture is spool_1. The date is matched by its shape alone, so the
         // check does not depend on the day it is run.
         EXPECT_TRUE(std::regex_match(file.filename().string(), std::regex(R"(level_2_\d{4}-\d{2}-\d{2}\.png)")))
             << file;
         EXPECT_EQ(r["popup"]["text"], "Picture saved to " + last["shownPath"].get<std::string>());
         const std::string bytes = test::ReadText(file);
         // The text is copied byte by byte because the decoder takes a vector of unsigned bytes. A
         // file that cannot be decoded gives an empty optional, which the ASSERT catches before
         // the picture is used.
         const std::optional<Image> picture = Image::Decode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
         ASSERT_TRUE(picture);
         EXPECT_EQ(picture->width, 1024);
         EXPECT_EQ(picture->height, 1024);
         // The wound thread is blue; the backdrop, the pin and the caption are warm: blue pixels
         // in the middle are the spool's.
         int blue = 0;
         // The window is 400 pixels wide, centred in the 1024 of the picture, and 600 high: 240000
         // pixels in all. The 5000 asked for below are about 2 percent of it, so the check does
         // not hang on the exact size or pose of the spool.
         for (int y = 300; y < 900; ++y)
           for (int x = 312; x < 712; ++x) {
             const Color c = picture->GetPixel(x, y);
             // Blue must lead red by more than 0.1, so grey and white pixels, where the two are
             // nearly equal, are not counted.
             blue += c.b > c.r + 0.1f ? 1 : 0;
           }
         EXPECT_GT(blue, 5000) << "the spool in the middle of the picture";
       }},
      {"scripts/play --headless --accept-consent --size 540x960 --pref current_level_key=28 --script "
       "docs/images/decorate_script.json "
       "--screenshot decorate.png",
       [](const json& r, const std::filesystem::path& cwd) {
         EXPECT_TRUE(IsPng(cwd / "decorate.png"));
         EXPECT_TRUE(r["warnings"].empty()) << r["warnings"].dump();
         EXPECT_EQ(r["level"]["state"], "Decoration");
         // These are the pieces still to be placed, by kind. The cherry that is already out is in
         // the list of decorations below, so its kind is down from two to one.
         EXPECT_EQ(r["decals"], json::parse(R"({"cherry": 1, "leaf": 1, "strawberry": 1})"))
             << "one cherry of two is out";
         ASSERT_EQ(r["decorations"].size(), 1u);
         EXPECT_EQ(r["decorations"][0]["id"], "cherry");
         EXPECT_FALSE(r["decorations"][0]["canMove"].get<bool>()) << "the help snapped it on";
         EXPECT_EQ(r["heldDecoration"]["id"], "strawberry") << "pictured while held";
       }},
      {"scripts/play --headless --accept-consent --size 540x960 --pref current_level_key=1 --pref "
       "CHEST_KEYS_COUNT_KEY=3 --script "
       "docs/images/chest_room_script.json",
       [](const json& r, const std::filesystem::path& cwd) {
         EXPECT_TRUE(IsPng(cwd / "chest_room.png"));
         EXPECT_EQ(r["screen"], "ChestRoom");
         EXPECT_EQ(r["keys"], 0);
         const json& room = r["chestRoom"];
         // The size is asserted first because entries 0 to 2 are read below.
         ASSERT_EQ(room["opened"].size(), 3u) << "three keys, three chests; the fourth tap finds none";
         EXPECT_EQ(room["opened"][0]["chest"], 5);
         EXPECT_EQ(room["opened"][2]["chest"], 9);
         EXPECT_EQ(room["opened"][2]["id"], room["major"]["id"]) << "the first room's grand prize is the third chest";
         // What tells the two sorts of prize apart: a coin prize has a description with its
         // amount, a skin has none.
         EXPECT_FALSE(room["major"].contains("description")) << "a skin";
         EXPECT_EQ(room["keysShown"], 0);
         int coins = 0;
         // Adds up the first two chests, the ones with coins. The first character of each
         // description is cut off and the rest read as a number. With amounts of 20 and 30 the
         // stored balance must be 50, since the run starts without coins.
         for (int k = 0; k < 2; ++k) coins += std::stoi(room["opened"][k]["description"].get<std::string>().substr(1));
         EXPECT_EQ(r["prefs"]["soft_currency_key"], coins);
         const std::string major = room["major"]["id"];
         EXPECT_EQ(r["store"]["thread"]["selected"], major) << "won, and worn";
       }},
      {"scripts/play --headless --accept-consent --size 540x960 --pref current_level_key=1 --pref "
       "CURRENT_GIFT_ITEM_PROGRESS_KEY=0.5 "
       "--pref CURRENT_GIFT_ITEM_ID_KEY=spool_royal --script docs/images/gift_script.json",
       [](const json& r, const std::filesystem::path& cwd) {
         EXPECT_TRUE(IsPng(cwd / "gift.png"));
         EXPECT_EQ(r["screen"], "Gift");
         // The run starts with a stored progress of 0.5, and one visit adds a quarter: 0.5 + 0.25
         // = 0.75. The example that begins with nothing stored ends at 0.25 by the same step.
         EXPECT_EQ(r["gift"]["percent"], "75%");
         EXPECT_EQ(r["gift"]["item"], "spool_royal");
         EXPECT_NEAR(r["gift"]["progress"].get<double>(), 0.75, 1e-6) << "stored as soon as it shows";
         EXPECT_FALSE(r["gift"]["choice"].get<bool>());
       }},
      {json::parse(R"([{"rewardScreen": "chestRoom"}, {"wait": 2}, {"click": "AddKeysButton"}, {"wait": 3},
                       {"houseVideo": "close"}, {"click": "NoButton"}, {"wait": 1}, {"report": "room.json"}])")
           .dump(),
       [](const json& r, const std::filesystem::path& cwd) {
         const json written = json::parse(test::ReadText(cwd / "room.json"));
         EXPECT_EQ(written["chestRoom"], r["chestRoom"]);
         EXPECT_EQ(r["keys"], 0) << "a video closed early gives no keys";
         EXPECT_EQ(r["chestRoom"]["roomNumber"], 1);
         EXPECT_FALSE(r["chestRoom"]["shown"].get<bool>());
         EXPECT_TRUE(r["chestRoom"]["opened"].empty());
         EXPECT_TRUE(r["chestRoom"]["major"].is_null());
         // Showing and earning are counted apart: the closed video still counts as one show and
         // one try at its placement, while the number of keys stays at 0.
         EXPECT_EQ(r["ads"]["events"]["OnShowRewarded"], 1) << "the video did show";
         EXPECT_EQ(r["ads"]["triesByPlacement"]["Chest_room"], 1);
       }},
      {json::parse(R"([{"rewardScreen": "next"}, {"wait": 2}, {"click": "ContinueButton"}, {"wait": 1},
                       {"report": "gift.json"}])")
           .dump(),
       [](const json& r, const std::filesystem::path& cwd) {
         const json written = json::parse(test::ReadText(cwd / "gift.json"));
         EXPECT_EQ(written["gift"]["progress"], r["gift"]["progress"]);
         EXPECT_NEAR(r["gift"]["progress"].get<double>(), 0.25, 1e-6);
         EXPECT_TRUE(r["gift"]["item"].is_string());
         EXPECT_FALSE(r["gift"]["shown"].get<bool>()) << "gone on";
       }},
      {json::parse(R"([{"wait": 2}, {"showRewarded": "Shop"}, {"wait": 3}, {"houseVideo": "close"}])").dump(),
       [](const json& r, const std::filesystem::path&) {
         // One video was shown and it must land in exactly one of the two counters. The network's
         // own count of rewards has to agree that none was given.
         EXPECT_EQ(r["ads"]["results"]["notEarned"], 1) << "closed early";
         EXPECT_EQ(r["ads"]["results"]["earned"], 0);
         EXPECT_EQ(r["ads"]["network"]["rewardReceived"], 0);
       }},
      {"scripts/play --headless --accept-consent --size 540x960 --pref current_level_key=1 --pref IS_SOUNDS_KEY=1 "
       "--pref "
       "IS_VIBRATION_KEY=1 --script docs/images/settings_script.json --screenshot settings.png",
       [](const json& r, const std::filesystem::path& cwd) {
         EXPECT_TRUE(IsPng(cwd / "settings.png"));
         EXPECT_TRUE(r["warnings"].empty()) << r["warnings"].dump();
         EXPECT_EQ(r["screen"], "Settings");
         EXPECT_EQ(r["settings"]["sound"], 1);
         // The run starts with this setting at 1 through --pref, so a 0 here can only come from
         // the press in the script.
         EXPECT_EQ(r["settings"]["vibration"], 0) << "switched off by the script";
         EXPECT_EQ(r["settings"]["soundLabel"], "On");
         EXPECT_EQ(r["settings"]["vibrationLabel"], "Off");
         EXPECT_EQ(r["settings"]["haptics"], false);
         EXPECT_EQ(r["settings"]["audio"]["played"]["buttonTap"], 2) << "both presses tapped";
       }},
      {"scripts/play --headless --accept-consent --size 540x960 --pref current_level_key=1 --ads no-connection "
       "--script "
       "docs/images/popup_script.json --screenshot popup.png",
       [](const json& r, const std::filesystem::path& cwd) {
         EXPECT_TRUE(IsPng(cwd / "popup.png"));
         EXPECT_EQ(r["popup"]["text"], "NO INTERNET CONNECTION");
         EXPECT_EQ(r["popup"]["visible"], true);
         EXPECT_EQ(r["ads"]["events"]["OnRewardedShowFailed"]["NoInternet"], 1);
         EXPECT_EQ(r["ads"]["results"]["earned"], 0);
         EXPECT_EQ(r["prefs"]["soft_currency_key"], 0) << "nothing is paid";
       }},
      {json::parse(R"([{"down": [540, 900]}, {"wait": 2.5}, {"up": [540, 900]}, {"click": "FinishButton"},
                       {"click": "FinishButton"}, {"click": "FinishButton"}, {"wait": 2}, {"report": "result.json"},
                       {"click": "ClaimButton"}, {"frames": 90}])")
           .dump(),
       [](const json& r, const std::filesystem::path& cwd) {
         // The report from before the claim. The script goes on to press the claim button and
         // waits 90 frames, so r holds the balance, level and screen that follow from it.
         const json before = json::parse(test::ReadText(cwd / "result.json"));
         const json& screen = before["resultScreen"];
         EXPECT_EQ(before["screen"], "Result");
         EXPECT_EQ(screen["claimed"], false);
         EXPECT_EQ(screen["counting"], false) << "counted up within the two seconds";
         const int reward = screen["reward"].get<int>();
         EXPECT_GT(reward, 0);
         // The two amounts are written differently: with a reward of 50 the plain one reads +50
         // and the one for watching a video reads 150, three times as much and without the sign.
         EXPECT_EQ(screen["income"], "+" + std::to_string(reward));
         EXPECT_EQ(screen["adsIncome"], std::to_string(reward * 3));
         // The run starts with no coins, so the balance equals the reward itself; a tripled
         // payment would show up here.
         EXPECT_EQ(r["soft"]["balance"], reward) << "the plain claim paid the tier";
         EXPECT_EQ(r["prefs"]["current_level_key"], 1) << "and advanced the level";
         EXPECT_EQ(r["screen"], "Gift") << "fewer than three keys: on to the gift";
         EXPECT_TRUE(r["warnings"].empty()) << r["warnings"].dump();
       }},
      {"scripts/play --headless --accept-consent --size 540x960 --script docs/images/result_script.json --screenshot "
       "result.png",
       [](const json& r, const std::filesystem::path& cwd) {
         EXPECT_TRUE(IsPng(cwd / "result.png"));
         EXPECT_EQ(r["screen"], "Result");
         EXPECT_EQ(r["resultScreen"]["counting"], false);
         EXPECT_GE(r["resultScreen"]["starsLit"], 1);
       }},
      {json::parse(R"([{"down": [540, 900]}, {"wait": 2.5}, {"up": [540, 900]}, {"click": "FinishButton"},
                       {"click": "FinishButton"}, {"click": "FinishButton"}, {"wait": 2}, {"click": "CompareButton"},
                       {"report": "compare.json"}, {"click": "CompareButton"}])")
           .dump(),
       [](const json& r, const std::filesystem::path& cwd) {
         // Taken between the two presses of the compare button, so the target must be shown in
         // this report and hidden again in r.
         const json shown = json::parse(test::ReadText(cwd / "compare.json"));
         const json& b = shown["result"]["breakdown"];
         ASSERT_TRUE(b.is_object()) << shown["result"].dump();
         // The progress is the weighted mean of the measures plus the bonus, clamped.
         float weighted = 0, weights = 0;
         // With form 0.8 at weight 5, colour 1.0 at weight 3, a decor weight of 0 and a bonus of
         // 0.1, this gives (4 + 3) / 8 + 0.1 = 0.975. A perfect mean would come to 1.1 and is
         // clamped to 1. The weights are taken from the report, so the check follows them if they
         // change.
         for (const char* m : {"form", "color", "decor"}) {
           weighted += b[m]["value"].get<float>() * b[m]["weight"].get<float>();
           weights += b[m]["weight"].get<float>();
         }
         const float progress = std::clamp(weighted / weights + b["bonus"].get<float>(), 0.0f, 1.0f);
         // Near and not equal, because the sum is worked out again here in floats and may round
         // differently. The next line compares two copies of one number from the report and can be
         // exact.
         EXPECT_NEAR(shown["result"]["progress"].get<float>(), progress, 1e-5f);
         EXPECT_EQ(b["progress"], shown["result"]["progress"]);
         const json& rows = shown["resultScreen"]["breakdown"];
         // The multiplication sign in UTF-8, then the digit. They must stay two literals: a hex
         // escape takes in every hex digit that follows, so written together the 5 would become
         // part of the second escape.
         EXPECT_EQ(rows["form"]["weight"],
                   "\xC3\x97"
                   "5");
         EXPECT_EQ(rows["bonus"], "+10%");
         EXPECT_EQ(b["decor"]["asked"], false) << "the first level has no decorations";
         EXPECT_EQ(rows["decor"]["note"], "none on this level");
         EXPECT_EQ(shown["resultScreen"]["compare"]["shown"], true);
         EXPECT_EQ(shown["resultScreen"]["compare"]["button"], "HIDE TARGET");
         EXPECT_GT(shown["resultScreen"]["compare"]["rings"], 0);
         EXPECT_EQ(r["resultScreen"]["compare"]["shown"], false) << "the second press hides it";
         EXPECT_EQ(r["resultScreen"]["compare"]["button"], "COMPARE");
         EXPECT_TRUE(r["warnings"].empty()) << r["warnings"].dump();
       }},
      {"scripts/play --headless --accept-consent --size 540x960 --level 28 --pref current_level_key=28 --script "
       "docs/images/score_script.json",
       [](const json& r, const std::filesystem::path& cwd) {
         EXPECT_TRUE(IsPng(cwd / "score.png"));
         EXPECT_TRUE(IsPng(cwd / "compare.png"));
         EXPECT_EQ(r["screen"], "Result");
         EXPECT_EQ(r["result"]["levelNumber"], 28);
         EXPECT_EQ(r["result"]["breakdown"]["decor"]["asked"], true) << "a decorated level";
         EXPECT_EQ(r["resultScreen"]["compare"]["shown"], true);
       }},
      {json::parse(R"([{"frames": 90}, {"down": [540, 1000]}, {"frames": 10}, {"up": [540, 1000]},
                       {"click": "RestartButton"}, {"frames": 30}, {"report": "analytics.json"}])")
           .dump(),
       [](const json& r, const std::filesystem::path& cwd) {
         const json written = json::parse(test::ReadText(cwd / "analytics.json"));
         EXPECT_EQ(written["analytics"], r["analytics"]);
         const json& a = r["analytics"];
         // Counts by event name, compared as a whole, so an extra event of another name fails too.
         // The order of members plays no part here; the order of sending is checked on the log
         // below.
         EXPECT_EQ(a["events"], json({{"Level_start", 1}, {"Retentionsd_0_day", 1}, {"level_restart", 1}}));
         EXPECT_EQ(a["last"], json({{"kind", "event"},
                                    {"name", "level_restart"},
                                    {"params", {{"level_num", 1}, {"placement", "Twist"}}}}));
         EXPECT_EQ(a["attributionStarts"], 1);
         EXPECT_EQ(a["file"], "analytics.jsonl");
         // One more than the three events: the attribution connect is logged as well.
         EXPECT_EQ(a["linesWritten"], 4);
         EXPECT_EQ(a["collector"], nullptr);
         // The log, in the order sent, with the parameters in the order the events list them.
         std::vector<std::string> lines;
         // The log lies in the xdg folder inside the run's own temporary folder, so it holds the
         // lines of this run alone.
         std::ifstream in(cwd / "xdg" / "spoolwright" / "analytics.jsonl");
         for (std::string l; std::getline(in, l);) lines.push_back(l);
         ASSERT_EQ(lines.size(), 4u);
         // The lines are searched as text and not parsed, because a parsed json object sorts its
         // members and would lose the order of the parameters. That shows in the last line, where
         // placement must come before level_num.
         EXPECT_NE(lines[0].find(R"("kind":"attribution","name":"connect","params":{"start":1})"), std::string::npos);
         // The brace straight after the name shows that this event is written without a params
         // member.
         EXPECT_NE(lines[1].find(R"("name":"Retentionsd_0_day"})"), std::string::npos);
         EXPECT_NE(lines[2].find(R"("name":"Level_start","params":{"level_num":1}})"), std::string::npos);
         EXPECT_NE(lines[3].find(R"("name":"level_restart","params":{"placement":"Twist","level_num":1}})"),
                   std::string::npos);
       }},
  };
  return checks;
}

// A script is parsed and dumped, which evens out spacing, line breaks and the order of members:
// {"wait": 1} and {"wait":1} give the same key. Numbers keep their kind, so 1 and 1.0 do not
// match. Text that is not valid JSON throws here. A command line is its own key.
std::string Key(const Example& e) { return e.isScript ? json::parse(e.text).dump() : e.text; }

class DocsExample : public ::testing::TestWithParam<Example> {};

}  // namespace

// Looks up the check before anything is started, so an example without one fails at once. Then it
// builds the arguments, runs the game in a fresh folder, takes the final report from stdout or
// from a file, and hands it to the check with the folder, where the check finds the pictures and
// reports the run wrote.
TEST_P(DocsExample, RunFromAnotherFolderShowsWhatTheDocsSay) {
  SKIP_WITHOUT_APP();
  const Example& example = GetParam();
  // Added to each failure inside the check, whose own messages do not say which example they
  // belong to.
  SCOPED_TRACE(example.doc + ": " + example.text);
  auto check = Checks().find(Key(example));
  ASSERT_NE(check, Checks().end()) << "an example in " << example.doc << " has no check here: " << example.text;

  test::TempDir cwd;
  std::vector<std::string> args;
  if (example.isScript) {
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // flushed and closed before the game opens it.
    std::ofstream(cwd / "example.json") << example.text;
    args = {"--headless", "--script", "example.json"};
    // As the guide says: every script but the one that accepts consent itself meets the game past
    // the consent screen.
    if (example.text.find("\"AcceptButton\"") == std::string::npos) args.push_back("--accept-consent");
  } else {
    // The first word is scripts/play itself, which RunApp stands in for, so the loop starts at 1.
    // A word such as docs/images/share_script.json becomes an absolute path into the repository,
    // while one such as twist.png stays relative and lands in the temporary folder.
    std::vector<std::string> words = Words(example.text);
    // The newcomer stands in the repository's folder; files of the repository are named from there.
    for (std::size_t i = 1; i < words.size(); ++i)
      args.push_back(words[i].rfind("docs/", 0) == 0 ? (SOURCE / words[i]).string() : words[i]);
  }
  // Found by plain text search, so a script in the docs has to write this step with a single space
  // after the colon. It decides where the final report is read from.
  const bool reportsToStdout = example.isScript ? example.text.find("\"report\": \"-\"") != std::string::npos
                                                : example.text.find("--report -") != std::string::npos;
  // Gives the run a final report to check when the example does not print one. Reports that a
  // script writes itself are not touched: they go to files of their own names.
  if (!reportsToStdout) args.insert(args.end(), {"--report", (cwd / "check.json").string()});
  test::AppRun run = test::RunApp(args, cwd.Path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The exit code was asserted first, so a run that failed is told by its error output and not by
  // a parse error on an empty or missing report.
  const json report = json::parse(reportsToStdout ? run.out : test::ReadText(cwd / "check.json"));
  check->second(report, cwd.Path());
}

// The names are made from the doc's file name and the example's place in the whole list, which
// keeps them unique: docs/SCRIPTING.md at place 40 becomes SCRIPTING_md_40. README.md has no
// slash, so rfind gives npos, and npos + 1 wraps round to 0 and keeps the whole name.
INSTANTIATE_TEST_SUITE_P(Docs, DocsExample, ::testing::ValuesIn(FindExamples()), [](const auto& info) {
  std::string name = info.param.doc.substr(info.param.doc.rfind('/') + 1) + "_" + std::to_string(info.index);
  // GoogleTest accepts only letters, digits and underscores in these names, so the dot before md
  // has to go. The cast is needed because isalnum is undefined for negative values, which a plain
  // char can hold.
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

// The other direction of the lookup in DocsExample, which goes from the docs to the checks and
// would not notice a check that is no longer used.
TEST(DocsExamples, EveryCheckStillHasItsExampleInTheDocs) {
  std::vector<std::string> inDocs;
  // Goes through the same Key() as the lookup, so a script that was merely laid out anew in the
  // docs still counts as present, while a command line with one changed flag does not.
  for (const Example& e : FindExamples()) inDocs.push_back(Key(e));
  for (const auto& [example, check] : Checks())
    EXPECT_NE(std::find(inDocs.begin(), inDocs.end(), example), inDocs.end()) << "gone from the docs: " << example;
}
