// The visible thread and the rail it comes from, as the player sees them: inside the picture on
// every screen shape, and clear of the title and the level label that sit above the coil.
#include "coil/thread_object.h"
#include "platform/components/camera.h"
#include "platform/components/renderers.h"
#include "platform/core/scene_manager.h"
#include "platform/render/mesh.h"
#include "platform/ui/text.h"
#include "support/game_harness.h"

using namespace sw;

namespace {

class ThreadRig : public test::GameTest {
 protected:
  static GameObject* Root(const char* scene, const char* name) {
    for (GameObject* go : SceneManager::GetSceneByName(scene)->GetRootGameObjects())
      if (go->name() == name) return go;
    return nullptr;
  }

  /// Screen points of the thread's two ends and of every vertex of the rig's meshes.
  static std::vector<Vector3> RigOnScreen(const Camera& camera) {
    std::vector<Vector3> out;
    GameObject* source = Root("GameScene", "ThreadSource");
    GameObject* rail = Root("GameScene", "GuideRail");
    EXPECT_TRUE(source && rail);
    if (!source || !rail) return out;
    LineRenderer* line = source->GetComponent<LineRenderer>();
    EXPECT_EQ(line->positions.size(), 2u);
    for (const Vector3& p : line->positions) out.push_back(camera.WorldToScreenPoint(p));
    for (GameObject* part : {source, rail})
      for (MeshRenderer* r : part->GetComponentsInChildren<MeshRenderer>()) {
        const Matrix4x4& toWorld = r->transform()->localToWorldMatrix();
        for (const Vector3& v : r->filter()->sharedMesh->Vertices())
          out.push_back(camera.WorldToScreenPoint(Vector3(toWorld * Vector4(v, 1))));
      }
    return out;
  }

  /// The lowest bottom edge of the active labels in the upper half of the screen (pixels, origin
  /// bottom-left).
  static float LowestTopLabel(const std::vector<std::string>& names, float screenHeight) {
    float lowest = screenHeight;
    int found = 0;
    for (GameObject* go : SceneManager::GetSceneByName("General")->GetRootGameObjects())
      for (Text* t : go->GetComponentsInChildren<Text>())
        if (std::find(names.begin(), names.end(), t->gameObject()->name()) != names.end()) {
          lowest = std::min(lowest, t->rectTransform()->ScreenRect().y);
          ++found;
        }
    EXPECT_EQ(found, static_cast<int>(names.size()));
    return lowest;
  }
};

}  // namespace

TEST_F(ThreadRig, StaysInThePictureAndClearOfTheLabelsAboveTheCoil) {
  struct Case {
    int width, height;
    int level;  // 0: the first start shows the game screen; later levels start on the main screen
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {1080, 1920, 0, {"LevelLabel"}},          {1080, 1920, 1, {"Title", "LevelLabel"}},
      {1080, 2340, 1, {"Title", "LevelLabel"}}, {720, 1280, 1, {"Title", "LevelLabel"}},
      {1200, 1600, 1, {"Title", "LevelLabel"}}, {1440, 2560, 0, {"LevelLabel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " level " + std::to_string(c.level));
    Boot({{"current_level_key", std::to_string(c.level)}}, c.width, c.height);
    ASSERT_EQ(Screen(), c.level == 0 ? ScreenTypes::Game : ScreenTypes::Main);
    Camera* camera = GameController::Instance()->GameCamera();
    ASSERT_NE(camera, nullptr);
    const float labelsBottom = LowestTopLabel(c.labels, static_cast<float>(c.height));
    const std::vector<Vector3> rig = RigOnScreen(*camera);
    ASSERT_FALSE(rig.empty());
    Vector3 low = rig[0], high = rig[0];
    for (const Vector3& p : rig) {
      low = glm::min(low, p);
      high = glm::max(high, p);
    }
    EXPECT_GT(low.z, 0) << "all in front of the camera";
    EXPECT_GE(low.x, 0);
    EXPECT_LE(high.x, static_cast<float>(c.width));
    EXPECT_GE(low.y, 0);
    EXPECT_LT(high.y, labelsBottom) << "the rig reaches into the labels";
    // The thread hangs: its source above its end on the coil.
    EXPECT_GT(rig[0].y, rig[1].y);
    session.reset();
  }
}
