/*
 * Checks the catalogue that turns a decoration id into a new object. The fixture fills it with
 * four entries, among them a repeated id and a template that lacks the Decoration component, so
 * that lookup order and both kinds of failure can be tried. Creation looks up the entry, builds
 * its template and hands back the component, or null when either step fails.
 */
#include "stages/decorations_controller.h"

#include "platform/storage/log_capture.h"
#include "stages/decoration.h"
#include "support/assert_capture.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

using namespace sw;

namespace {

// The object name is separate from the id, so a test can tell which of two entries with the same
// id was built.
Prefab Kind(const std::string& id, const std::string& name) {
  return Prefab{name, [id](GameObject& root) {
                  root.AddComponent<Decoration>()->_id = id;
                  GameObject::Create("Body", root.transform());
                }};
}

class DecorationsControllerTest : public test::EngineTest {
 protected:
  DecorationsController* controller = nullptr;
  void SetUp() override {
    EngineTest::SetUp();
    controller = GameObject::Create("Decorations")->AddComponent<DecorationsController>();
    controller->_decorationInfos = {{"heart", Kind("heart", "Heart"), nullptr, nullptr},
                                    {"star", Kind("star", "Star"), nullptr, nullptr},
                                    {"heart", Kind("heart", "Second heart"), nullptr, nullptr},
                                    {"plain", Prefab{"Plain", [](GameObject&) {}}, nullptr, nullptr}};
  }
};

}  // namespace

TEST_F(DecorationsControllerTest, IsTheScenesOneCatalogue) { EXPECT_EQ(DecorationsController::Instance(), controller); }

TEST_F(DecorationsControllerTest, CreatesADecorationOfTheKindWithoutAParent) {
  Decoration* d = controller->CreateDecorationById("star");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Id(), "star");
  EXPECT_EQ(d->gameObject()->name(), "Star");
  EXPECT_EQ(d->transform()->parent(), nullptr);
  // A throwaway object shows which scene new objects land in at this moment.
  EXPECT_EQ(d->gameObject()->scene(), GameObject::Create("Probe")->scene()) << "where new objects go";
  EXPECT_EQ(d->transform()->childCount(), 1);
  Decoration* again = controller->CreateDecorationById("star");
  EXPECT_NE(again, d) << "every call makes a new one";
}

TEST_F(DecorationsControllerTest, TheFirstOfTwoEntriesWithOneIdIsAlwaysUsed) {
  const GeneralDecorationInfo* info = controller->GetGeneralInfoById("heart");
  ASSERT_NE(info, nullptr);
  // Compares addresses: the lookup returns the stored entry itself, not a copy.
  EXPECT_EQ(info, &controller->DecorationInfos()[0]);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(controller->CreateDecorationById("heart")->gameObject()->name(), "Heart");
}

TEST_F(DecorationsControllerTest, AnUnknownIdMakesNothingAndSaysSo) {
  test::LogCapture log;
  const std::size_t objects = engine->world().ObjectCount();
  EXPECT_EQ(controller->GetGeneralInfoById("comet"), nullptr);
  EXPECT_EQ(controller->CreateDecorationById("comet"), nullptr);
  EXPECT_EQ(controller->CreateDecorationById(""), nullptr);
  EXPECT_EQ(engine->world().ObjectCount(), objects);
  // Three failing calls but two errors: the bare lookup returns null silently, while each failed
  // creation logs one.
  ASSERT_EQ(log.Errors().size(), 2u);
  EXPECT_NE(log.Errors()[0].find("\"comet\""), std::string::npos) << log.Errors()[0];
}

TEST_F(DecorationsControllerTest, ATemplateWithoutADecorationAssertsAndItsObjectIsDropped) {
  test::RecordAsserts asserts;
  EXPECT_EQ(controller->CreateDecorationById("plain"), nullptr);
  ASSERT_EQ(asserts.messages.size(), 1u);
  EXPECT_NE(asserts.messages[0].find("plain"), std::string::npos);
  // Counted after the failed creation, when the rejected object still exists; it goes during the
  // next Step, hence one fewer.
  const std::size_t objects = engine->world().ObjectCount();
  Step();
  EXPECT_EQ(engine->world().ObjectCount(), objects - 1);
}
