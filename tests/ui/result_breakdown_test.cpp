// The result screen's breakdown and compare view through the real game: the rows show the very
// measures the level's progress was computed from, and the compare toggle lays the target's rings
// over the player's, where they are and as high as the target wants them.
#include "coil/coil.h"
#include "coil/deform_element.h"
#include "platform/components/renderers.h"
#include "platform/render/mesh.h"
#include "scoring/coil_progress_controller.h"
#include "support/engine_fixture.h"
#include "support/game_harness.h"
#include "ui/gui_result_breakdown.h"
#include "ui/gui_result_progress.h"
#include "ui/result_ghost.h"
#include "ui/result_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace sw;
using nlohmann::json;

namespace {

// Fixes the exact wording of the texts. The tests of the real screen further down build their
// expected values with these same functions, so a wrong format would only be noticed here.
TEST(BreakdownTexts, WeightsBonusAndNotesReadAsThePlayerReadsThem) {
  struct Case {
    float weight;
    const char* text;
  };
  // The literals are split because a hex escape takes in every hex digit after it: in one piece,
  // the escape and the 5 would be read as \x975.
  for (Case c : {Case{5,
                      "\xC3\x97"
                      "5"},
                 Case{1,
                      "\xC3\x97"
                      "1"},
                 Case{0,
                      "\xC3\x97"
                      "0"},
                 Case{0.5f,
                      "\xC3\x97"
                      "0.5"},
                 Case{1.25f,
                      "\xC3\x97"
                      "1.25"}})
    EXPECT_EQ(GUIResultBreakdown::WeightText(c.weight), c.text) << c.weight;
  EXPECT_EQ(GUIResultBreakdown::BonusText(0.1f), "+10%");
  // The nearest float to 0.29 lies slightly below it, so cutting off the fraction could give 28. A
  // measure's percentage is cut instead: 0.456 reads "45%" in the rows test.
  EXPECT_EQ(GUIResultBreakdown::BonusText(0.29f), "+29%") << "rounded: the bonus is a setting, not a measure";
  // A negative bonus brings its own sign, so the plus must be left out.
  EXPECT_EQ(GUIResultBreakdown::BonusText(-0.05f), "-5%");

  struct NoteCase {
    ProgressBreakdown::Measure m;
    const char* note;
  };
  // A measure is written as its value, its weight and whether the level asked for it. The empty
  // note belongs to a row that counts and was asked for, and such a row hides its note object.
  const NoteCase notes[] = {
      {{0.4f, 5, true}, ""},
      {{1, 1, false}, "none here"},
      {{0.4f, 0, true}, "not counted"},
      {{1, 0, false}, "not counted"},  // counting for nothing says more than being asked nothing
  };
  for (const NoteCase& n : notes)
    EXPECT_EQ(GUIResultBreakdown::NoteText(n.m, "none here"), n.note) << n.m.weight << " " << n.m.asked;
}

// Puts the breakdown display together by hand, with a bar width of 200, so its rows can be fed
// chosen measures without playing a level.
class BreakdownRowsTest : public test::EngineTest {
 protected:
  GUIResultBreakdown::Row MakeRow(Transform* parent, const std::string& askedNothing) {
    GUIResultBreakdown::Row row;
    auto* fill = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("Fill", parent)->transform());
    row._fill = fill->SelfRef(fill);
    // Goes over pointers to the row's three text fields, so that each one gets a Text object of
    // its own.
    for (Ref<Text>* t : {&row._percent, &row._weight, &row._note}) {
      Text* text = GameObject::CreateWith<RectTransform>("Text", parent)->AddComponent<Text>();
      *t = text->SelfRef(text);
    }
    row._askedNothingNote = askedNothing;
    return row;
  }
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* card = GameObject::CreateWith<RectTransform>("Card");
    GameObject* rows = GameObject::CreateWith<RectTransform>("Rows", card->transform());
    display = card->AddComponent<GUIResultBreakdown>();
    // The root is a child of the card, not the card itself, so the rows can be hidden while the
    // object carrying the component stays active.
    display->_root = rows->ref();
    display->_barWidth = 200;
    display->_form = MakeRow(rows->transform(), "no rings to wind");
    display->_color = MakeRow(rows->transform(), "no rings to paint");
    display->_decor = MakeRow(rows->transform(), "none on this level");
    GameObject* bonus = GameObject::CreateWith<RectTransform>("Bonus", rows->transform());
    Text* label = bonus->AddComponent<Text>();
    display->_bonusRow = bonus->ref();
    display->_bonusLabel = label->SelfRef(label);
    // Shown as the screen shows it: becoming active after its fields are set.
    card->SetActive(false);
    card->SetActive(true);
    Step();
  }
  GUIResultBreakdown* display = nullptr;
};

TEST_F(BreakdownRowsTest, EachRowShowsItsMeasureOrSaysWhyItsBarIsEmpty) {
  EXPECT_FALSE(display->IsShown()) << "hidden until a result comes";
  ProgressBreakdown b;
  // The value is chosen to tell cutting from rounding: 0.456 must read "45%", while the bar keeps
  // the full value, 0.456 * 200 = 91.2 wide.
  b.form = {0.456f, 5, true};
  b.color = {0.25f, 0, true};  // counts for nothing
  b.decor = {1.0f, 1, false};  // asked nothing
  b.bonus = 0.1f;
  display->Show(&b);
  EXPECT_TRUE(display->IsShown());
  struct Expect {
    const GUIResultBreakdown::Row& row;
    float fill;
    const char* percent;
    const char* note;  // null: no note shown
  };
  // A row with a note keeps its percentage but gets an empty bar: the colour row says 25% and the
  // decoration row 100%, both with a fill of 0.
  const Expect rows[] = {
      {display->_form, 0.456f * 200, "45%", nullptr},
      {display->_color, 0, "25%", "not counted"},
      {display->_decor, 0, "100%", "none on this level"},
  };
  for (const Expect& e : rows) {
    SCOPED_TRACE(e.percent);
    EXPECT_NEAR(e.row._fill.Get()->sizeDelta().x, e.fill, 1e-3f);
    EXPECT_EQ(e.row._percent.Get()->text(), e.percent);
    Text* note = e.row._note.Get();
    // A row without a note must have the note object switched off, so its text is compared only
    // when one is expected.
    EXPECT_EQ(note->gameObject()->activeSelf(), e.note != nullptr);
    if (e.note) {
      EXPECT_EQ(note->text(), e.note);
    }
  }
  EXPECT_TRUE(display->_bonusRow.Get()->activeSelf());
  EXPECT_EQ(display->_bonusLabel.Get()->text(), "+10%");

  b.bonus = 0;
  // Shown again on the same display, so the bonus row switched on by the first call has to be
  // switched off.
  display->Show(&b);
  EXPECT_FALSE(display->_bonusRow.Get()->activeSelf()) << "no bonus, no line saying so";
  display->Show(nullptr);
  EXPECT_FALSE(display->IsShown()) << "a result without a breakdown shows no rows";
}

class ResultBreakdownTest : public test::GameTest {
 protected:
  // Plays a level from boot to the result screen, holding the thread for the given number of
  // frames. A failed ASSERT in here returns from this helper only; the calling test runs on.
  void PlayToResult(int level, int holdFrames) {
    configure = [level](SessionOptions& o) { o.startLevel = level; };
    Boot({{"IS_RATE_US_SHOWN_KEY", "1"}});
    ASSERT_EQ(Screen(), ScreenTypes::Game);
    // The finish button shows once the thread has been held long enough.
    Down({540, 1000});
    Frames(holdFrames);
    Up({540, 1000});
    // One click for each stage: twist, colour and decoration. Click serves as the condition
    // itself, so it is tried again until the button is there and stops at the first success.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(RunUntil([this] { return Click("FinishButton"); }, 300));
    ASSERT_TRUE(RunUntil([] { return Screen() == ScreenTypes::Result; }));
    screen = dynamic_cast<ResultScreen*>(Gui()->ActiveScreen());
    ASSERT_NE(screen, nullptr);
    Frames(2);
  }
  // Looked up at each call, since every boot brings a new game with its own coil.
  static CoilProgressController* Progress() {
    return GameController::Instance()->GetCoil()->GetComponent<CoilProgressController>();
  }
  ResultScreen* screen = nullptr;
};

TEST_F(ResultBreakdownTest, TheRowsShowTheMeasuresTheProgressWasMadeFrom) {
  struct Case {
    int level;
    int holdFrames;
  };
  // Count the cases that went through each branch below, so a change to the levels cannot leave
  // one of them untested unnoticed.
  int withoutDecorations = 0, withDecorations = 0;
  for (Case c : {Case{0, 150}, Case{0, 320}, Case{28, 150}, Case{28, 320}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " held " + std::to_string(c.holdFrames));
    PlayToResult(c.level, c.holdFrames);
    ASSERT_NE(screen, nullptr);
    const LevelResultInfo& result = *CurrentLevel()->ResultInfo();
    ASSERT_TRUE(result._breakdown.has_value());
    const ProgressBreakdown& b = *result._breakdown;
    // Compared exactly on purpose: the two agree to the last bit when the progress comes from this
    // very breakdown. The mean worked out by hand below is allowed a small tolerance.
    EXPECT_EQ(result._progress, b.Progress()) << "one reading: the progress is the breakdown's";
    const CoilProgressCalculationSettings& s = Progress()->_settings;
    EXPECT_EQ(b.form.weight, s._formResultWeight);
    EXPECT_EQ(b.color.weight, s._colorResultWeight);
    EXPECT_EQ(b.decor.weight, s._decorResultWeight);
    EXPECT_EQ(b.bonus, s._additionalResultValue);
    // A weighted mean, with the bonus added afterwards and the sum held to 0..1. Values of 0.456,
    // 0.25 and 1 with weights 5, 0 and 1 give 3.28 / 6 = 0.547, and a bonus of 0.1 makes it 0.647;
    // a mean of 0.95 would stop at 1.
    const float mean =
        (b.form.value * b.form.weight + b.color.value * b.color.weight + b.decor.value * b.decor.weight) /
        (b.form.weight + b.color.weight + b.decor.weight);
    EXPECT_NEAR(result._progress, std::clamp(mean + b.bonus, 0.0f, 1.0f), 1e-5f);
    // The coil has not changed since: measuring again gives the same figures.
    EXPECT_FLOAT_EQ(Progress()->Breakdown().form.value, b.form.value);

    // One report serves all the checks below, so the result's figures and the screen's rows come
    // from the same moment.
    const json r = session->Report();
    EXPECT_FLOAT_EQ(r["result"]["breakdown"]["progress"].get<float>(), result._progress);
    EXPECT_FLOAT_EQ(r["result"]["breakdown"]["form"]["value"].get<float>(), b.form.value);
    EXPECT_EQ(r["result"]["breakdown"]["decor"]["asked"], b.decor.asked);
    const json& rows = r["resultScreen"]["breakdown"];
    ASSERT_TRUE(rows.is_object()) << r["resultScreen"].dump();
    EXPECT_EQ(rows["form"]["percent"], GUIResultProgress::PercentText(b.form.value));
    EXPECT_EQ(rows["color"]["percent"], GUIResultProgress::PercentText(b.color.value));
    EXPECT_EQ(rows["decor"]["percent"], GUIResultProgress::PercentText(b.decor.value));
    EXPECT_EQ(rows["form"]["weight"], GUIResultBreakdown::WeightText(b.form.weight));
    EXPECT_EQ(rows["bonus"], GUIResultBreakdown::BonusText(b.bonus));
    GUIResultBreakdown* display = screen->_guiBreakdown.Get();
    ASSERT_NE(display, nullptr);
    // The bar follows the uncut value, not the percentage text, hence the comparison with the
    // measure itself.
    EXPECT_NEAR(rows["form"]["fill"].get<float>(), b.form.value * display->_barWidth, 1e-3f);
    // Taken from the target's own list rather than from the breakdown, so the asked flag is
    // checked against its source.
    const bool decorated = !Progress()->TargetInfo()._decorationInfos.empty();
    EXPECT_EQ(b.decor.asked, decorated);
    if (decorated) {
      ++withDecorations;
      // A hidden note is reported as a JSON null, not as an empty string.
      EXPECT_EQ(rows["decor"]["note"], nullptr);
    } else {
      ++withoutDecorations;
      EXPECT_EQ(rows["decor"]["note"], display->_decor._askedNothingNote) << "says why it is full";
      EXPECT_EQ(rows["decor"]["percent"], "100%");
      EXPECT_EQ(rows["decor"]["fill"], 0.0f) << "the note sits on an empty track";
    }
    // Ends this case's game before the next one boots; the references taken above are not used
    // beyond this point.
    EndRun();
  }
  EXPECT_GT(withDecorations, 0);
  EXPECT_GT(withoutDecorations, 0) << "the table should hold a level without decorations";
}

TEST_F(ResultBreakdownTest, CompareLaysTheTargetsRingsOverThePlayersAndHidesThemAgain) {
  // The short hold matters: it leaves rings below their target height, which the check after the
  // loop relies on.
  PlayToResult(28, 150);
  ASSERT_NE(screen, nullptr);
  ResultGhost* ghost = screen->_ghost.Get();
  ASSERT_NE(ghost, nullptr);
  EXPECT_FALSE(ghost->IsShown());
  // The button names what the next press will do, so it carries the show text while the ghost is
  // hidden.
  EXPECT_EQ(session->Report()["resultScreen"]["compare"]["button"], ghost->_showText);
  RawImage* image = ghost->_image.Get();
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(image->gameObject()->activeInHierarchy());

  ASSERT_TRUE(Click("CompareButton"));
  Frames(1);
  // The report is a copy of the state at this moment, so it has to be fetched again after each
  // press.
  json c = session->Report()["resultScreen"]["compare"];
  EXPECT_EQ(c["shown"], true);
  EXPECT_EQ(c["button"], ghost->_hideText);
  EXPECT_TRUE(image->gameObject()->activeInHierarchy());
  ASSERT_NE(ghost->GhostCamera(), nullptr);
  EXPECT_EQ(image->renderTexture, ghost->GhostCamera()->targetTexture) << "the picture is the ghost camera's";
  // Without the coil's layer in its mask, the ghost camera cannot draw the player's spool into the
  // picture as well.
  EXPECT_FALSE(ghost->GhostCamera()->cullingMask.Contains(GameController::Instance()->GetCoil()->gameObject()->layer()))
      << "the ghost camera draws the ghost alone";

  // Every ring the target raises, wound by the player or not, and only those.
  int rising = 0;
  for (DeformElement* ring : Progress()->DeformElements())
    if (ring->TargetHeight() - ring->StartHeight() >= CoilProgressController::MIN_RISE) ++rising;
  EXPECT_EQ(c["rings"], rising);
  ASSERT_GT(rising, 0);
  bool someRingMissed = false;
  for (auto [ringTransform, ghostTransform] : ghost->Rings()) {
    ASSERT_NE(ghostTransform, nullptr);
    DeformElement* ring = ringTransform->GetComponent<DeformElement>();
    const Vector3 offset = ghostTransform->position() - ringTransform->position();
    EXPECT_LT(glm::length(offset), 1e-4f) << "same place";
    // A quaternion and its negative stand for the same rotation, so the sign is dropped; a result
    // of 1 means the two poses agree.
    const float turn = std::fabs(glm::dot(ghostTransform->rotation(), ringTransform->rotation()));
    EXPECT_NEAR(turn, 1.0f, 1e-4f) << "same pose";
    const Mesh& mesh = *ghostTransform->GetComponent<MeshFilter>()->sharedMesh;
    // The extents are half the mesh's size, so along x they give the radius, which the world scale
    // then brings to its real size: 0.5 at a scale of 1.2 is 0.6.
    const float radius = mesh.GetBounds().extents.x * ghostTransform->lossyScale().x;
    EXPECT_NEAR(radius, ring->TargetHeight(), 2e-3f) << "as high as the target wants it";
    if (std::fabs(ring->Height() - ring->TargetHeight()) > 0.05f) someRingMissed = true;
    // The ghost pieces carry a mesh but no ring component, so a search for DeformElement cannot
    // pick them up among the player's rings.
    EXPECT_EQ(ghostTransform->GetComponent<DeformElement>(), nullptr) << "nothing takes the ghost for a ring";
  }
  EXPECT_TRUE(someRingMissed) << "a short hold leaves the form short, so the ghost differs from the spool";

  ASSERT_TRUE(Click("CompareButton"));
  c = session->Report()["resultScreen"]["compare"];
  EXPECT_EQ(c["shown"], false);
  EXPECT_EQ(c["button"], ghost->_showText);
  EXPECT_FALSE(image->gameObject()->activeInHierarchy());
  // A third press, because the toggle must also work after the ghost has been hidden once.
  ASSERT_TRUE(Click("CompareButton"));
  EXPECT_TRUE(ghost->IsShown()) << "and back again";
}

}  // namespace
