// The catalogue as the running game has it: in the general scene, reachable from the game scene,
// making decorations that take the coil's depth.
#include "coil/coil.h"
#include "content/decorations/decoration_kinds.h"
#include "stages/decoration.h"
#include "stages/decorations_controller.h"
#include "support/game_harness.h"

using namespace sw;

class CatalogueInGame : public test::GameTest {};

TEST_F(CatalogueInGame, TheGeneralSceneHoldsEveryKindAndTheGameSceneMakesThem) {
  Boot();
  DecorationsController* catalogue = DecorationsController::Instance();
  ASSERT_NE(catalogue, nullptr);
  EXPECT_EQ(catalogue->gameObject()->scene()->name(), "General");
  const auto& kinds = DecorationContent::Kinds();
  ASSERT_EQ(catalogue->DecorationInfos().size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(catalogue->DecorationInfos()[i]._id, kinds[i].id);

  // Made during a level, a decoration lands in the game scene and takes the coil's depth.
  Coil* coil = GameController::Instance()->GetCoil();
  Decoration* d = catalogue->CreateDecorationById("ladybug");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->gameObject()->scene()->name(), "GameScene");
  EXPECT_TRUE(d->IsActive());
  EXPECT_EQ(d->DefaultPosition(), coil->transform()->position());
}
