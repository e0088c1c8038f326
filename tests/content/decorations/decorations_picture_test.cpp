// Every decoration kind on a finished coil in the real game scene, rendered headless: each one must
// show in front of the coil. Set SW_DECORATIONS_PICTURE to a PNG path to keep the picture (the one
// in docs/images comes from here), and SW_DECORATION_ICONS for a contact sheet of the palette icons.
#include "boot/game_session.h"
#include "coil/coil.h"
#include "coil/deform_element.h"
#include "content/decorations/decoration_catalogue.h"
#include "content/decorations/decoration_icon_warmer.h"
#include "core/game_controller.h"
#include "core/level.h"
#include "gui/gui_manager.h"
#include "platform/components/camera.h"
#include "platform/components/renderers.h"
#include "platform/render/mesh.h"
#include "platform/render/raster.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_query.h"
#include "stages/decoration.h"
#include "stages/decoration_targets.h"
#include "stages/decorations_controller.h"
#include "support/game_statics.h"
#include "support/headless_session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

using namespace sw;

namespace {

constexpr float DT = 1.0f / 60.0f;

class DecorationsPicture : public ::testing::Test {
 protected:
  test::ScopedGameStatics statics;
  std::unique_ptr<GameSession> session;

  /// Starts the game as a player's first run sees it, drawn off screen at the given size; false
  /// where this machine has no headless GL.
  [[nodiscard]] bool Start(int width, int height) {
    session = std::make_unique<GameSession>(test::HeadlessSessionOptions(width, height));
    return session->displayMode() == DisplayMode::Headless;
  }
  static bool CatalogueAwake() { return DecorationsController::Instance() != nullptr; }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) session->Frame(DT);
  }
  bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 600 && !done(); ++i) session->Frame(DT);
    return done();
  }
};

/// The share of the pixels in a rectangle that differ clearly between two frames.
float ChangedShare(const Image& a, const Image& b, Vector2 lo, Vector2 hi) {
  int changed = 0, total = 0;
  for (int y = static_cast<int>(lo.y); y <= static_cast<int>(hi.y); ++y)
    for (int x = static_cast<int>(lo.x); x <= static_cast<int>(hi.x); ++x) {
      if (x < 0 || y < 0 || x >= a.width || y >= a.height) continue;
      Color ca = a.GetPixel(x, y), cb = b.GetPixel(x, y);
      float d = std::fabs(ca.r - cb.r) + std::fabs(ca.g - cb.g) + std::fabs(ca.b - cb.b);
      changed += d > 0.08f ? 1 : 0;
      ++total;
    }
  return total ? static_cast<float>(changed) / static_cast<float>(total) : 0.0f;
}

/// The screen rectangle of a decoration's parts.
std::pair<Vector2, Vector2> ScreenBox(const Decoration& d, const Camera& camera) {
  Vector2 lo(INFINITY), hi(-INFINITY);
  for (MeshFilter* f : d.GetComponentsInChildren<MeshFilter>()) {
    const Bounds& b = f->sharedMesh->GetBounds();
    for (int corner = 0; corner < 8; ++corner) {
      Vector3 p = b.center + b.extents * Vector3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
      Vector3 s = camera.WorldToScreenPoint(f->transform()->TransformPoint(p));
      lo = glm::min(lo, Vector2(s));
      hi = glm::max(hi, Vector2(s));
    }
  }
  return {lo, hi};
}

}  // namespace

TEST_F(DecorationsPicture, EveryKindShowsInFrontOfAFinishedCoil) {
  const char* size = std::getenv("SW_DECORATIONS_PICTURE_HEIGHT");
  const int height = size && *size ? std::atoi(size) : 1280;
  if (!Start(height * 9 / 16, height)) GTEST_SKIP() << "no headless GL on this machine";
  ASSERT_TRUE(RunUntil([] {
    GameController* gc = GameController::Instance();
    return gc && gc->CurrentLevel() && GUIManager::Instance() && !GUIManager::Instance()->IsTransactionShown();
  }));
  Frames(2);
  GameController* gc = GameController::Instance();
  Coil* coil = gc->GetCoil();
  Camera* camera = gc->GameCamera();
  DecorationsController* catalogue = DecorationsController::Instance();
  ASSERT_TRUE(coil && camera && catalogue);

  // Played as far as a player gets there: the finger held until the finish button shows, then the
  // button pressed twice (colour, then decoration).
  auto hasFinish = [] {
    for (const std::string& b : UIQuery::ActiveButtonNames())
      if (b == "FinishButton") return true;
    return false;
  };
  EventSystem::Enqueue({PointerAction::Down, 0, {360, 400}});
  ASSERT_TRUE(RunUntil(hasFinish));
  EventSystem::Enqueue({PointerAction::Up, 0, {360, 400}});
  Frames(2);
  ASSERT_TRUE(UIQuery::Click("FinishButton"));
  Frames(2);
  // A wound coil with a gentle waist, as a player might leave it. Every ring is wound, also those
  // the level's target leaves bare, so the picture has the coil's full height.
  const auto rings = coil->AllElements();
  for (std::size_t i = 0; i < rings.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rings.size() - 1);
    rings[i]->SetIsAvailable(true);
    rings[i]->SetHeight(0.66f - 0.06f * std::sin(Mathf::PI * t) + 0.025f * std::cos(6 * Mathf::PI * t));
  }
  coil->UpdateMeshes();
  // Into the decoration stage: the coil stands up and the spool body slips away.
  ASSERT_TRUE(UIQuery::Click("FinishButton"));
  Frames(2);
  ASSERT_EQ(gc->CurrentLevel()->CurrentLevelState(), LevelState::Decoration);
  Frames(90);

  // The coil's standing height, from its rings.
  float top = -INFINITY, bottom = INFINITY;
  for (DeformElement* e : coil->ActiveElements()) {
    top = std::max(top, e->transform()->position().y);
    bottom = std::min(bottom, e->transform()->position().y);
  }
  ASSERT_GT(top - bottom, 1.5f);

  // Three across and as many rows as it takes, each placed the way a finger places it: taken,
  // dragged to its spot, let go.
  const auto& kinds = catalogue->DecorationInfos();
  const int rows = static_cast<int>((kinds.size() + 2) / 3);
  const float coilZ = coil->transform()->position().z;
  std::vector<Decoration*> placed;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const int row = static_cast<int>(i) / 3, column = static_cast<int>(i) % 3;
    const float y = top - 0.15f - (top - bottom - 0.45f) * static_cast<float>(row) / static_cast<float>(rows - 1);
    const float x = 0.3f * static_cast<float>(column - 1);
    Decoration* d = catalogue->CreateDecorationById(kinds[i]._id);
    ASSERT_NE(d, nullptr) << kinds[i]._id;
    d->OnTaken();
    const Vector3 spot = camera->WorldToScreenPoint({x, y, coilZ});
    const Vector2 finger = Vector2(spot) - Vector2(Decoration::FINGER_OFFSET());
    d->transform()->SetPosition(Decoration::PositionUnderFinger(*camera, finger, coilZ));
    d->OnDragged();
    Frames(1);
    d->OnPlaced();
    EXPECT_GT(d->transform()->position().z, coilZ + 0.3f) << kinds[i]._id << " lies on the coil's front";
    placed.push_back(d);
  }
  Frames(2);
  const Image with = session->CaptureFrame();
  if (const char* path = std::getenv("SW_DECORATIONS_PICTURE"); path && *path) {
    EXPECT_TRUE(with.WritePng(path));
  }

  std::vector<std::pair<Vector2, Vector2>> boxes;
  for (Decoration* d : placed) boxes.push_back(ScreenBox(*d, *camera));
  for (Decoration* d : placed) d->gameObject()->SetActive(false);
  Frames(1);
  const Image without = session->CaptureFrame();
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const auto [lo, hi] = boxes[i];
    // Big enough to read on a phone: a decoration spans a good fingertip of the screen.
    EXPECT_GT(hi.x - lo.x, 0.045f * static_cast<float>(with.width)) << placed[i]->Id();
    EXPECT_GT(ChangedShare(with, without, lo, hi), 0.35f) << placed[i]->Id() << " is hidden or missing";
  }
}

TEST_F(DecorationsPicture, EveryIconShowsItsModelOnAClearGround) {
  if (!Start(360, 640)) GTEST_SKIP() << "no headless GL on this machine";
  ASSERT_TRUE(RunUntil(CatalogueAwake));
  const auto& kinds = DecorationsController::Instance()->DecorationInfos();
  const int size = DecorationContent::ICON_SIZE;
  // A contact sheet, four across, on the palette's white.
  const int across = 4, rowsDown = static_cast<int>((kinds.size() + across - 1) / across);
  Image sheet(across * size, rowsDown * size, Color::White());
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const Image& icon = kinds[i].GuiIcon()->texture->GetImage();
    ASSERT_EQ(icon.width, size) << kinds[i]._id;
    ASSERT_EQ(icon.height, size) << kinds[i]._id;
    EXPECT_EQ(icon.GetPixel(1, 1).a, 0.0f) << kinds[i]._id << ": the ground shows through";
    EXPECT_EQ(icon.GetPixel(size - 2, size - 2).a, 0.0f) << kinds[i]._id;
    int opaque = 0;
    Vector2 lo(size), hi(0);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (icon.GetPixel(x, y).a > 0.5f) {
          ++opaque;
          lo = glm::min(lo, Vector2(x, y));
          hi = glm::max(hi, Vector2(x, y));
        }
    EXPECT_GT(opaque, size * size / 5) << kinds[i]._id << " fills its icon";
    EXPECT_GT(std::max(hi.x - lo.x, hi.y - lo.y), size * 0.75f) << kinds[i]._id << " is framed to the icon";
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, size * 0.5f, size * 0.06f) << kinds[i]._id << " is centred";
    const int ox = static_cast<int>(i % across) * size, oy = (rowsDown - 1 - static_cast<int>(i / across)) * size;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) sheet.SetPixel(ox + x, oy + y, Raster::Over(icon.GetPixel(x, y), Color::White()));
  }
  if (const char* path = std::getenv("SW_DECORATION_ICONS"); path && *path) {
    EXPECT_TRUE(sheet.WritePng(path));
  }
}

TEST_F(DecorationsPicture, TheLevelsIconsAreDrawnAheadOfNeedAPieceAFrameEachAsIfAskedFor) {
  if (!Start(360, 640)) GTEST_SKIP() << "no headless GL on this machine";
  ASSERT_TRUE(RunUntil([] {
    GameController* gc = GameController::Instance();
    return gc && gc->GetCoil() && DecorationsController::Instance();
  }));
  DecorationsController* catalogue = DecorationsController::Instance();
  ASSERT_TRUE(catalogue->GetComponent<DecorationIconWarmer>());
  const auto& kinds = catalogue->DecorationInfos();
  ASSERT_GE(kinds.size(), 8u);
  auto drawn = [&] {
    std::size_t n = 0;
    for (const GeneralDecorationInfo& info : kinds) n += info.IconDrawn() ? 1 : 0;
    return n;
  };
  Coil* coil = GameController::Instance()->GetCoil();
  const std::vector<DecorationInfo>* first = TargetDecorationsOf(coil);
  ASSERT_TRUE(!first || first->empty()) << "the first level has no decorations";
  Frames(40);
  EXPECT_EQ(drawn(), 0u) << "a level without decorations builds no model and draws no icon";

  // A target with three decorations of two kinds: those two icons come, one piece a frame (a model
  // in one frame, its icon in the next), and no other.
  auto* list = coil->gameObject()->AddComponent<DecorationTargetsList>();
  list->_decorationInfos = {{kinds[3]._id, {}}, {kinds[7]._id, {}}, {kinds[3]._id, {}}};
  int frames = 0;
  for (std::size_t before = drawn(); drawn() < 2 && frames < 40; ++frames) {
    Frames(1);
    EXPECT_LE(drawn(), before + 1) << "frame " << frames;
    before = drawn();
  }
  EXPECT_GE(frames, 4) << "two kinds, two pieces each";
  Frames(20);
  for (std::size_t i = 0; i < kinds.size(); ++i)
    EXPECT_EQ(kinds[i].IconDrawn(), i == 3 || i == 7) << kinds[i]._id;
  // Drawn ahead of need or when asked for, the same picture.
  const std::vector<GeneralDecorationInfo> fresh = DecorationContent::Catalogue();
  ASSERT_EQ(fresh.size(), kinds.size());
  for (std::size_t i : {std::size_t{3}, std::size_t{7}})
    EXPECT_EQ(kinds[i].GuiIcon()->texture->GetImage().rgba, fresh[i].GuiIcon()->texture->GetImage().rgba)
        << kinds[i]._id;
}
