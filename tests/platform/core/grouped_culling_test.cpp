// The frame's render walks the renderers below a moving frame in runs and passes over a run whose
// box is out of view: whatever happens to the rings, it must draw exactly what a test of every
// renderer on its own draws, in the same order.
#include "platform/components/camera.h"
#include "platform/components/renderers.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_test_support.h"
#include "platform/render/shader.h"
#include "support/engine_fixture.h"

#include <cmath>
#include <functional>

using namespace sw;

namespace {

/// Keeps every mesh draw (the mesh and where it stands), in order; draws nothing.
class RecordingDevice final : public GraphicsDevice {
 public:
  struct Draw {
    const Mesh* mesh;
    Matrix4x4 model;
    bool operator==(const Draw&) const = default;
  };
  std::vector<Draw> draws;

  GraphicsBackend Backend() const override { return GraphicsBackend::Null; }
  std::size_t LiveGpuResources() const override { return 0; }
  void BeginPass(RenderTexture*) override {}
  void SetViewport(const RectInt&) override {}
  void Clear(bool, bool, const Color&) override {}
  void DrawMesh(const Mesh& mesh, const Material&, const MaterialPropertyBlock*, const Matrix4x4& model,
                const Matrix4x4&, const Matrix4x4&, const LightInfo&) override {
    draws.push_back({&mesh, model});
  }
  void DrawLine(std::span<const Vector3>, float, const Material&, const MaterialPropertyBlock*, const Matrix4x4&,
                const Matrix4x4&, const Vector3&, LineTextureMode) override {}
  void DrawParticles(std::span<const Billboard>, const Material&, const Matrix4x4&, const Matrix4x4&) override {}
  void DrawUI(std::span<const UIVertex>, std::span<const std::uint32_t>, const Texture*, const Matrix4x4&,
              const std::optional<RectInt>&) override {}
  void Blit(const Texture&, const Material*) override {}
  void CopyColorFrom(const RenderTexture&) override {}
  using GraphicsDevice::ReadPixels;
  void ReadPixels(const RectInt&, Image&) override {}
};

/// Moves every vertex of the mesh by offset and makes its bounds again (or leaves them stale).
void Shift(Mesh& mesh, Vector3 offset, bool recomputeBounds = true) {
  std::vector<Vector3> v = mesh.Vertices();
  for (Vector3& p : v) p += offset;
  mesh.SetVertices(v);
  if (recomputeBounds) mesh.RecalculateBounds();
}

class GroupedCulling : public test::EngineTest {
 protected:
  static constexpr int RINGS = 120;

  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetSize(160, 240);
    GameObject* camObj = GameObject::Create("Camera");
    camObj->transform()->SetPosition({0, 0, 6});
    camera = camObj->AddComponent<Camera>();
    camera->fieldOfView = 60;
    opaque = std::make_shared<Material>("Unlit");
    glass = std::make_shared<Material>("Unlit");
    glass->SetColor("_Color", Color(1, 1, 1, 0.5f));
    glass->SetRenderQueue(Shader::TRANSPARENT_QUEUE);
    // A coil lying along x, far longer than the view is wide: most rings are out of view.
    coil = GameObject::Create("Coil");
    coil->transform()->SetMovingFrame(true);
    for (int i = 0; i < RINGS; ++i) {
      GameObject* ring = GameObject::Create("Ring", coil->transform());
      ring->transform()->SetLocalPosition({0.25f * static_cast<float>(i - RINGS / 2), 0, 0});
      ring->AddComponent<MeshFilter>()->sharedMesh = std::make_shared<Mesh>(*test::MakeCubeMesh(0.2f));
      ring->AddComponent<MeshRenderer>()->sharedMaterial = i % 7 == 3 ? glass : opaque;
      rings.push_back(ring);
    }
    // Something beside the coil, drawn as it always was.
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition({0, -1.5f, 0});
    floor->AddComponent<MeshFilter>()->sharedMesh = test::MakeCubeMesh(1.0f);
    floor->AddComponent<MeshRenderer>()->sharedMaterial = opaque;
  }

  Mesh& MeshOf(int ring) { return *rings[static_cast<std::size_t>(ring)]->GetComponent<MeshFilter>()->sharedMesh; }
  Transform* RingAt(int ring) { return rings[static_cast<std::size_t>(ring)]->transform(); }

  /// The frame's render and a test of every renderer on its own, each through its own device.
  void Render() {
    grouped.draws.clear();
    each.draws.clear();
    SceneRenderer::RenderCameras(grouped);
    const std::vector<Renderer*> all = SceneRenderer::ActiveRenderers();
    SceneRenderer::RenderCamera(each, *camera, SceneRenderer::SceneLight(), all);
  }

  Camera* camera = nullptr;
  std::shared_ptr<Material> opaque, glass;
  GameObject* coil = nullptr;
  std::vector<GameObject*> rings;
  RecordingDevice grouped, each;
};

TEST_F(GroupedCulling, DrawsWhatATestOfEveryRendererDrawsAsTheCoilSpinsAndItsRingsChange) {
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  int spin = 0;
  const Step steps[] = {
      {"at rest", [] {}},
      {"spun a little",
       [&] {
         coil->transform()->SetEulerAngles({0, 0, static_cast<float>(spin += 7)});
       }},
      {"spun on end, the coil along the view's height",
       [&] {
         coil->transform()->SetEulerAngles({0, 0, 90});
       }},
      {"spun towards the camera",
       [&] {
         coil->transform()->SetEulerAngles({0, 80, 0});
       }},
      {"back across",
       [&] {
         coil->transform()->SetEulerAngles({0, 0, 0});
       }},
      // A ring far out of view whose mesh rises into it: its run's box must follow.
      {"a far ring's mesh reaches into view",
       [&] {
         Shift(MeshOf(5), {13.0f, 0, 0});
       }},
      {"and rises further",
       [&] {
         Shift(MeshOf(5), {0, 0.5f, 0});
       }},
      {"and falls back out",
       [&] {
         Shift(MeshOf(5), {-13.0f, -0.5f, 0});
       }},
      {"a ring in view moves out of it",
       [&] {
         Shift(MeshOf(RINGS / 2), {0, 9.0f, 0});
       }},
      {"a far ring's vertices move into view without new bounds",
       [&] {
         Shift(MeshOf(100), {-12.0f, 0, 0}, false);
       }},
      {"its bounds made again", [&] { MeshOf(100).RecalculateBounds(); }},
      {"a far ring's bounds set to no number",
       [&] {
         MeshOf(90).SetBounds({Vector3(std::nanf("")), Vector3(std::nanf(""))});
       }},
      {"and made again", [&] { MeshOf(90).RecalculateBounds(); }},
      {"a far ring's mesh is replaced by one in view",
       [&] {
         auto mesh = std::make_shared<Mesh>(*test::MakeCubeMesh(0.2f));
         Shift(*mesh, {-25.0f, 0.3f, 0});
         rings[110]->GetComponent<MeshFilter>()->sharedMesh = mesh;
       }},
      {"a far ring moves into view in the coil",
       [&] {
         RingAt(2)->SetLocalPosition({0.1f, 0.8f, 0.5f});
       }},
      {"a ring leaves the coil for the world", [&] { RingAt(3)->SetParent(nullptr); }},
      {"and goes back in, far out", [&] { RingAt(3)->SetParent(coil->transform()); }},
      {"a ring in view is switched off", [&] { rings[RINGS / 2 + 1]->SetActive(false); }},
      {"a new ring joins in view",
       [&] {
         GameObject* ring = GameObject::Create("Late", coil->transform());
         ring->transform()->SetLocalPosition({0, -0.6f, 0});
         ring->AddComponent<MeshFilter>()->sharedMesh = std::make_shared<Mesh>(*test::MakeCubeMesh(0.2f));
         ring->AddComponent<MeshRenderer>()->sharedMaterial = opaque;
       }},
      {"a ring in view goes to a layer the camera does not see",
       [&] {
         rings[RINGS / 2 - 1]->SetLayer(9);
         camera->cullingMask = LayerMask(~(1u << 9));
       }},
      {"the camera moves along the coil",
       [&] {
         camera->transform()->SetPosition({-9, 0, 6});
       }},
      {"the coil moves and scales",
       [&] {
         coil->transform()->SetPosition({4, 1, -2});
         coil->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
       }},
      {"the coil is no longer a moving frame", [&] { coil->transform()->SetMovingFrame(false); }},
      {"and is one again, turned",
       [&] {
         coil->transform()->SetMovingFrame(true);
         coil->transform()->SetEulerAngles({20, 0, 30});
       }},
  };
  std::size_t seen = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    Render();
    EXPECT_EQ(grouped.draws, each.draws);
    // The same again once nothing changed: the runs kept from the frame before still hold.
    Render();
    EXPECT_EQ(grouped.draws, each.draws);
    EXPECT_LT(each.draws.size(), static_cast<std::size_t>(RINGS)) << "some of the coil is out of view";
    seen += each.draws.size();
  }
  EXPECT_GT(seen, std::size(steps) * 4) << "the steps draw something to compare";
  EXPECT_LT(seen, std::size(steps) * RINGS / 2) << "and leave most of the coil out";
}

TEST_F(GroupedCulling, ASpinOrARiseRemakesNoRunBoxOrOnlyTheRisingRingsRun) {
  Render();
  const SceneRenderer::GroupStats held = SceneRenderer::LastGroupStats();
  EXPECT_GE(held.groups, static_cast<std::size_t>(RINGS / 16)) << "the coil is held in runs";
  for (int turn = 1; turn <= 3; ++turn) {
    coil->transform()->SetEulerAngles({0, 0, 10.0f * static_cast<float>(turn)});
    Render();
    EXPECT_EQ(SceneRenderer::LastGroupStats().remade, 0u) << "the frame's turn leaves every box in its space";
  }
  Shift(MeshOf(40), {0, 0.2f, 0});
  Shift(MeshOf(41), {0, 0.2f, 0});
  Render();
  EXPECT_EQ(SceneRenderer::LastGroupStats().remade, 1u) << "two rings of one run rose";
  EXPECT_EQ(grouped.draws, each.draws);
  MeshOf(40).SetNormals(MeshOf(40).Normals());
  Render();
  EXPECT_EQ(SceneRenderer::LastGroupStats().remade, 0u) << "new normals leave the bounds as they were";
}

}  // namespace
