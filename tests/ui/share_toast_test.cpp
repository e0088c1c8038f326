// The toast after a share: in the top band, clear of the back button and of the gallery's spools,
// and its path laid out so a line never ends inside a name, at every phone size.
#include "content/ui/screen_layout.h"
#include "content/ui/screens.h"
#include "meta/spool_share.h"
#include "platform/text/path_lines.h"
#include "platform/text/test_font.h"
#include "platform/text/text_layout.h"
#include "platform/text/utf8.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test_support.h"
#include "ui/gui_system_message_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sw;

namespace {

constexpr const char* ELLIPSIS = "\u2026";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  lines.push_back(text.substr(start));
  return lines;
}

class ShareToast : public test::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    UI::SetDefaultFont(test::GameFont());
  }
  void TearDown() override {
    UI::SetDefaultFont(nullptr);
    UITest::TearDown();
  }
};

}  // namespace

TEST_F(ShareToast, APathIsNeverBrokenInsideANameAndTheToastHidesNeitherTheBackButtonNorTheSpools) {
  // Each path with the file's name in it, which no line may split.
  const struct {
    const char* path;
    const char* name;
  } paths[] = {
      {"~/shared/level_2_2026-12-24.png", "level_2_2026-12-24.png"},
      {"~/Pictures/Spoolwright/level_12_2026-12-24.png", "level_12_2026-12-24.png"},
      {"~/Pictures/Spoolwright/level_1000000001_2026-12-31_9999.png", "level_1000000001_2026-12-31_9999.png"},
      {"/media/player/SD-CARD/DCIM/Camera/Screenshots/Spoolwright/level_3_2026-12-24_2.png",
       "level_3_2026-12-24_2.png"},
      {"~/a_folder_whose_name_alone_is_far_wider_than_one_line_of_the_toast/level_2_2026-12-24.png",
       "level_2_2026-12-24.png"},
      {"~/Bilder/Spoolwright/level_1000000001_2026-12-31_9999_and_a_name_longer_than_a_line.png",
       "level_1000000001_2026-12-31_9999_and_a_name_longer_than_a_line.png"},
      // The browser's download, as its toast names it.
      {"your downloads (level_2_2026-12-24.png)", "level_2_2026-12-24.png"},
  };
  // Portrait phones from the smallest to a tall one, and a 3:4 tablet (its canvas is wider).
  const std::vector<std::pair<int, int>> screens = {{360, 640}, {360, 780},   {390, 844},  {412, 915},
                                                    {540, 960}, {1080, 2400}, {1536, 2048}};
  for (const auto& [w, h] : screens) {
    Screen::SetSize(w, h);
    for (const auto& [pathText, nameText] : paths) {
      const std::string path = pathText, name = nameText;
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + path);
      GameObject* holder = BuildSystemMessage(canvas->transform());
      auto* toast = holder->GetComponent<GUISystemMesssageController>();
      toast->ShowPathPopup(SpoolShare::SAVED_PREFIX, path, PopupPlace::TopBand);
      Step(30);  // past the popup's spawn
      ASSERT_TRUE(toast->IsVisible());
      EXPECT_EQ(toast->LastMessage(), std::string(SpoolShare::SAVED_PREFIX) + path)
          << "the report keeps the whole path";

      Text* label = toast->_message.Get();
      ASSERT_NE(label, nullptr);
      const std::vector<std::string> lines = Lines(label->text());
      const TextLayout& layout = label->Layout();
      EXPECT_EQ(layout.lines.size(), lines.size()) << "the label breaks no line of its own:\n" << label->text();
      EXPECT_EQ(layout.fontSize, label->fontSize) << "and shrinks nothing";
      EXPECT_LE(static_cast<int>(lines.size()), GUISystemMesssageController::MAX_LINES);

      // The lead, then the path: a line ends only after a '/' or at a space (which the line
      // does not show), so the lines put together are the path, or an ellipsis stands in it; and
      // the file's name, when a line can hold it, is whole on one line.
      const std::string lead = "Picture saved to";
      ASSERT_EQ(lines[0].rfind(lead, 0), 0u) << lines[0];
      std::string shown = lines[0].substr(lead.size());
      if (!shown.empty() && shown[0] == ' ') shown.erase(0, 1);
      for (std::size_t i = 1; i < lines.size(); ++i) {
        if (!shown.empty() && shown.back() != '/') shown += ' ';
        shown += lines[i];
      }
      const bool nameFitsALine = TextLayout::PreferredSize(*test::GameFont(), name, label->fontSize).x <=
                                 label->GetComponent<RectTransform>()->rect().width;
      if (nameFitsALine) {
        bool whole = false;
        for (const std::string& line : lines) whole = whole || line.find(name) != std::string::npos;
        EXPECT_TRUE(whole) << "the name " << name << " is split:\n" << label->text();
      } else {
        EXPECT_NE(lines.back().find(ELLIPSIS), std::string::npos) << "a name too long for a line loses its middle";
        EXPECT_EQ(lines.back().substr(lines.back().size() - 4), ".png") << "and keeps its end";
      }
      if (shown != path) {
        EXPECT_NE(shown.find(ELLIPSIS), std::string::npos) << "only an ellipsis stands for what is gone";
      }

      // Top band: clear of the back button (at the side margin, 150 wide) and under the
      // screen's top, above where the gallery's labels and spools begin.
      const Rect popup = test::RT(toast->_animator.Get())->CanvasRect();
      const Vector2 size = canvas->GetComponent<Canvas>()->CanvasSize();
      EXPECT_GE(popup.x, ScreenLayout::SIDE_MARGIN + 75.0f);
      EXPECT_LE(popup.x + popup.width, size.x);
      EXPECT_LE(popup.y + popup.height, size.y);
      EXPECT_GE(popup.y, size.y - 410.0f) << "within the top band";
      EXPECT_LE(popup.y + popup.height, size.y - 90.0f) << "below a phone's status bar";
      Destroy(holder);
      Step();
    }
  }
}

TEST(PathLines, ShortenMiddleKeepsBothEndsAndWholeCodepoints) {
  Font& font = *test::GameFont();
  const struct {
    const char* text;
    float width;
  } cases[] = {{"level_1000000001_2026-12-31_9999.png", 300}, {"Изображения_и_картинки", 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string s = ShortenMiddle(font, 60, c.width, c.text);
    EXPECT_NE(s.find(ELLIPSIS), std::string::npos);
    EXPECT_LE(TextLayout::PreferredSize(font, s, 60).x, c.width) << s;
    // Every byte sequence is whole: decoding yields no replacement character.
    for (char32_t cp : Utf8::Decode(s)) EXPECT_NE(cp, Utf8::REPLACEMENT) << s;
  }
  EXPECT_EQ(ShortenMiddle(font, 60, 10000, "level_2.png"), "level_2.png") << "what fits stays";
}
