// "GameScene": one level on the table. The camera, the light, the coil with its spool body, the
// game controller and the gameplay stages; each stage's pieces come from its own builder.
#include "coil/coil.h"
#include "coil/materials_controller.h"
#include "coil/thread_controller.h"
#include "content/art/art.h"
#include "content/coil/coil_content.h"
#include "content/primitives.h"
#include "content/scenes/camera_tuning.h"
#include "content/scenes/scenes.h"
#include "content/scoring/target_stage_builder.h"
#include "content/stages/decoration_stage_builder.h"
#include "content/stages/recolor_stage_builder.h"
#include "content/stages/twist_stage_builder.h"
#include "content/tuning/tuning.h"
#include "core/camera_resizer.h"
#include "core/game_controller.h"
#include "core/gameplay_controller.h"
#include "meta/spool_collection_sink.h"
#include "platform/components/camera.h"
#include "platform/components/renderers.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture_2d.h"

namespace sw {

namespace {

/// The gradient as a grid of vertex colours rather than a texture: a texture fetch for each of the
/// screen's pixels costs a software rasteriser about as much as the rest of the scene. The grid's
/// vertices sit on every step-th texel centre, with the outermost rows and columns at the quad's
/// edges taking their nearest texel's colour (as a clamped texture would); the gradient is so
/// smooth that interpolating between them differs from filtering the texture by far less than one
/// level of an 8-bit screen.
std::shared_ptr<Mesh> GradientMesh(const Image& gradient, float width, float height, int step) {
  auto samples = [step](int texels) {
    std::vector<int> at;
    for (int i = 0; i < texels - 1; i += step) at.push_back(i);
    at.push_back(texels - 1);
    return at;
  };
  const std::vector<int> columns = samples(gradient.width), rows = samples(gradient.height);
  // Quad coordinates of the edges and of every sampled texel centre, with the texel each takes.
  auto lines = [](const std::vector<int>& at, int texels, float size) {
    std::vector<std::pair<float, int>> out{{-0.5f * size, at.front()}};
    for (int t : at) out.emplace_back(size * ((static_cast<float>(t) + 0.5f) / static_cast<float>(texels) - 0.5f), t);
    out.emplace_back(0.5f * size, at.back());
    return out;
  };
  const auto xs = lines(columns, gradient.width, width), ys = lines(rows, gradient.height, height);
  std::vector<Vector3> vertices;
  std::vector<Color> colors;
  for (auto [y, row] : ys)
    for (auto [x, column] : xs) {
      vertices.push_back({x, y, 0});
      colors.push_back(gradient.GetPixel(column, row));
    }
  std::vector<std::uint32_t> triangles;
  const auto stride = static_cast<std::uint32_t>(xs.size());
  for (std::uint32_t j = 0; j + 1 < ys.size(); ++j)
    for (std::uint32_t i = 0; i + 1 < stride; ++i) {
      const std::uint32_t a = j * stride + i, b = a + 1, c = a + stride, d = c + 1;
      triangles.insert(triangles.end(), {a, b, d, a, d, c});
    }
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Backdrop";
  mesh->SetVertices(std::move(vertices));
  mesh->SetColors(std::move(colors));
  mesh->SetTriangles(std::move(triangles));
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

/// The backdrop's mesh and material, shared by every backdrop.
struct BackdropLook {
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
};

const BackdropLook& Backdrop() {
  static const BackdropLook look{GradientMesh(Art::BackgroundGradient(32, 256), 30, 30, 4), [] {
                                   auto m = std::make_shared<Material>("Unlit");
                                   // Behind everything and the same picture while the camera
                                   // stands still: drawn once and copied.
                                   m->SetRenderQueue(Shader::BACKGROUND_QUEUE);
                                   return m;
                                 }()};
  return look;
}

/// A soft gradient wall far behind the coil, so the scene never shows a flat clear colour.
void BuildBackdrop() {
  GameObject* wall = GameObject::Create("Backdrop");
  wall->transform()->SetPosition({0, 0.5f, -8});
  wall->AddComponent<MeshFilter>()->sharedMesh = Backdrop().mesh;
  wall->AddComponent<MeshRenderer>()->sharedMaterial = Backdrop().material;
  wall->SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
}

/// A soft shadow on the "table" under the coil: grounds it without a real shadow pass.
void BuildGroundShadow() {
  BuildFloorShadow("GroundShadow", nullptr, 3.4f, 1.3f, 0.32f)->transform()->SetPosition({0, -0.75f, 0});
}

/// A look the game scene's first frames draw: a mesh of the vertex layout it is drawn with, a
/// material with the draw states, and whether it goes into a target of colour alone (the kept
/// backdrop) rather than the screen's colour and depth.
struct Look {
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  bool colorOnly = false;
};

std::vector<Look> FirstFrameLooks() {
  static const auto ring = CoilContent::RingMesh(0.5f, 0.05f, 32);
  static const auto part = CylinderMesh(0.2f, 0.5f, 12);
  static const auto plain = std::make_shared<Material>("Standard");
  std::vector<Look> looks{{Backdrop().mesh, Backdrop().material, true}, {ring, CoilContent::RingMaterial()}};
  // The rings as the target and the twist stage wear them: the selected thread's.
  if (const MaterialsController* skins = MaterialsController::Instance())
    if (const ThreadMaterialInfo* thread = skins->CurrentThreadMaterialInfo())
      for (const auto& m : {thread->CoilMaterial(), thread->CoilActiveMaterial()})
        if (m) looks.push_back({ring, m});
  // The plain lit parts (the thread source, the rail) and the bare core.
  looks.push_back({part, plain});
  looks.push_back({part, CoilContent::BareCoreMaterial()});
  return looks;
}

}  // namespace

void WarmGameSceneLooks(std::size_t part, std::size_t parts) {
  GraphicsDevice* device = SceneRenderer::Device();
  if (!device || device->Backend() == GraphicsBackend::Null || parts == 0) return;
  const std::vector<Look> looks = FirstFrameLooks();
  // Small targets of the formats the scene draws into; what lands in them is thrown away.
  RenderTexture withDepth(36, 64, 24), colorOnly(36, 64, 0);
  const Matrix4x4 view = glm::lookAt(Vector3(0, 0, 4), Vector3(0), Vector3(0, 1, 0));
  const Matrix4x4 proj = glm::perspective(glm::radians(40.0f), 36.0f / 64.0f, 0.1f, 100.0f);
  const Matrix4x4 model(1.0f);
  const LightInfo light = SceneRenderer::SceneLight();
  RenderTexture* const previous = device->CurrentTarget();
  RenderTexture* on = nullptr;
  for (std::size_t i = part * looks.size() / parts; i < (part + 1) * looks.size() / parts; ++i) {
    RenderTexture* target = looks[i].colorOnly ? &colorOnly : &withDepth;
    if (target != on) {
      device->BeginPass(target);
      device->Clear(true, !looks[i].colorOnly, Color::Black());
      on = target;
    }
    device->DrawMesh(*looks[i].mesh, *looks[i].material, nullptr, model, view, proj, light);
  }
  // Back where it stood before the targets go: the device must not stay on a freed one.
  if (on) device->BeginPass(previous);
}

std::vector<std::function<void()>> GameSceneSteps() {
  // The looks first, half a frame's worth at a time: a software rasteriser makes a program for
  // each mix of material and draw state on its first draw (from its shader cache, 7-10 ms each),
  // and in the scene's first frame, which already builds, wakes and first draws it, those took
  // the frame over 50 ms.
  return {[] { WarmGameSceneLooks(0, 2); }, [] { WarmGameSceneLooks(1, 2); }, BuildGameScene};
}

void BuildGameScene() {
  const CameraTuning& view = Tuning::Get<CameraTuning>();
  GameObject* camObj = GameObject::Create("GameCamera");
  camObj->transform()->SetPosition(view.position);
  camObj->transform()->SetEulerAngles({view.pitch, 0, 0});
  auto* camera = camObj->AddComponent<Camera>();
  camera->fieldOfView = view.fieldOfView;
  camera->backgroundColor = Color::Hex(0xFFE8D8);
  // The target coil is drawn only into the target pictures.
  camera->cullingMask = LayerMask(LayerMask::ALL_LAYERS & ~(1u << LayerMask::NameToLayer("TargetCoil")));
  auto* resizer = camObj->AddComponent<CameraResizer>();
  resizer->_defaultPosition = view.position;
  resizer->_maxPosition = view.farPosition;

  GameObject* lightObj = GameObject::Create("Sun");
  lightObj->transform()->SetEulerAngles({-42, -28, 0});
  auto* light = lightObj->AddComponent<Light>();
  light->color = Color::Hex(0xFFF4E8);
  light->intensity = 0.85f;
  Light::ambient = Color(0.52f, 0.5f, 0.56f, 1);

  BuildBackdrop();
  BuildGroundShadow();

  const int coilLayer = LayerMask::NameToLayer("Coil");
  GameObject* holder = GameObject::Create("CoilHolder");
  Coil* coil = CoilContent::BuildCoil(holder->transform(), coilLayer);

  const TwistStageParts twist = BuildTwistStage(*coil, *camera);
  TargetCoilCreater* targets = BuildTargetStage();

  GameObject* gcObj = GameObject::Create("GameController");
  auto* gc = gcObj->AddComponent<GameController>();
  gc->_coil = coil->SelfRef(coil);
  gc->_threadController = twist.controller->SelfRef(twist.controller);
  gc->_levelParts = {Ref<ILevelPart>(coil->SelfRef(coil)),
                     Ref<ILevelPart>(twist.controller->SelfRef(twist.controller))};
  gc->_gameCamera = camera->SelfRef(camera);
  WireScoring(*gc, *coil, *targets);
  // The finished spool joins the collection once the coil holds the level's result.
  auto* collection = gcObj->AddComponent<SpoolCollectionSink>();
  collection->_coil = coil->SelfRef(coil);
  gc->_resultSinks.push_back(Ref<ILevelResultSink>(collection->SelfRef(collection)));

  GameObject* stages = GameObject::Create("GameplayController");
  AttachTwistStage(stages->transform(), twist);
  AttachRecolorStage(stages->transform(), *coil, twist);
  AttachDecorationStage(stages->transform(), *coil, *camera);
  stages->AddComponent<GameplayController>();
}

}  // namespace sw
