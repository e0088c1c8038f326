// "GameScene": one level on the table. The camera, the light, the coil with its spool body, the
// thread guide and source, the game controller and the gameplay stages.
#include "coil/coil.h"
#include "coil/gameplay_stage_twist.h"
#include "coil/thread_controller.h"
#include "coil/thread_movement.h"
#include "coil/thread_object.h"
#include "coil/thread_raycaster.h"
#include "content/art/art.h"
#include "content/coil/coil_content.h"
#include "content/primitives.h"
#include "content/scenes/scenes.h"
#include "core/camera_resizer.h"
#include "core/game_controller.h"
#include "core/gameplay_controller.h"
#include "platform/components/camera.h"
#include "platform/components/renderers.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture_2d.h"

namespace sw {

namespace {

constexpr Vector3 CAMERA_POSITION{0, 1.25f, 7.2f};
constexpr Vector3 CAMERA_FAR_POSITION{0, 1.5f, 9.2f};
constexpr float CAMERA_PITCH = -9.0f;
constexpr float GUIDE_HEIGHT = 1.3f;

/// A soft gradient wall far behind the coil, so the scene never shows a flat clear colour.
void BuildBackdrop() {
  GameObject* wall = GameObject::Create("Backdrop");
  wall->transform()->SetPosition({0, 0.5f, -8});
  static auto mesh = QuadMesh(30, 30);
  static auto material = [] {
    auto m = std::make_shared<Material>("Unlit");
    m->SetTexture("_MainTex", SmoothTexture(Art::BackgroundGradient(32, 256)));
    return m;
  }();
  wall->AddComponent<MeshFilter>()->sharedMesh = mesh;
  wall->AddComponent<MeshRenderer>()->sharedMaterial = material;
  wall->SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
}

/// A soft shadow on the "table" under the coil: grounds it without a real shadow pass.
void BuildGroundShadow() {
  GameObject* shadow = GameObject::Create("GroundShadow");
  shadow->transform()->SetPosition({0, -0.75f, 0});
  shadow->transform()->SetEulerAngles({-90, 0, 0});
  static auto mesh = QuadMesh(3.4f, 1.3f);
  static auto material = [] {
    Image img(128, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 128; ++x) {
        float dx = (x + 0.5f) / 64.0f - 1.0f, dy = (y + 0.5f) / 32.0f - 1.0f;
        float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
        float a = 0.32f * (1 - d * d) * (1 - d * d);
        img.SetPixel(x, y, Color(0.23f, 0.16f, 0.33f, a));
      }
    auto m = std::make_shared<Material>("Unlit");
    m->SetBlendMode(BlendMode::AlphaBlend);
    m->SetTexture("_MainTex", SmoothTexture(std::move(img)));
    return m;
  }();
  shadow->AddComponent<MeshFilter>()->sharedMesh = mesh;
  shadow->AddComponent<MeshRenderer>()->sharedMaterial = material;
  shadow->SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
}

}  // namespace

void BuildGameScene() {
  Coil::SelectedSpoolProvider = [] { return CoilContent::DefaultSpoolBody(); };

  GameObject* camObj = GameObject::Create("GameCamera");
  camObj->transform()->SetPosition(CAMERA_POSITION);
  camObj->transform()->SetEulerAngles({CAMERA_PITCH, 0, 0});
  auto* camera = camObj->AddComponent<Camera>();
  camera->fieldOfView = 40.0f;
  camera->backgroundColor = Color::Hex(0xFFE8D8);
  auto* resizer = camObj->AddComponent<CameraResizer>();
  resizer->_defaultPosition = CAMERA_POSITION;
  resizer->_maxPosition = CAMERA_FAR_POSITION;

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

  GameObject* source = GameObject::Create("ThreadSource");
  const float halfSpan = 0.5f * CoilContent::Layout().span();
  source->transform()->SetPosition({0, 5.2f, -1.2f});
  auto* line = source->AddComponent<LineRenderer>();
  line->sharedMaterial = CoilContent::ThreadLineMaterial();
  line->width = 0.028f;
  auto* thread = source->AddComponent<ThreadObject>();
  thread->_lineRenderer = line->SelfRef(line);
  thread->_maxOffsetSpeed = 6.0f;

  GameObject* guide = GameObject::Create("ThreadGuide");
  guide->transform()->SetPosition({0, GUIDE_HEIGHT, 0});
  auto* controller = guide->AddComponent<ThreadController>();
  auto* raycaster = guide->AddComponent<ThreadRaycaster>();
  raycaster->_coil = coil->SelfRef(coil);
  CoilContent::TuneRaycaster(*raycaster);
  auto* movement = guide->AddComponent<ThreadMovement>();
  movement->_leftPosition = {-halfSpan, GUIDE_HEIGHT, 0};
  movement->_rightPosition = {halfSpan, GUIDE_HEIGHT, 0};
  movement->_leftThreadPosition = {-halfSpan * 0.6f, 5.2f, -1.2f};
  movement->_rightThreadPosition = {halfSpan * 0.6f, 5.2f, -1.2f};
  movement->_thread = thread->SelfRef(thread);
  movement->_gameCamera = camera->SelfRef(camera);

  GameObject* gcObj = GameObject::Create("GameController");
  auto* gc = gcObj->AddComponent<GameController>();
  gc->_coil = coil->SelfRef(coil);
  gc->_threadController = controller->SelfRef(controller);
  gc->_levelParts = {Ref<ILevelPart>(coil->SelfRef(coil)), Ref<ILevelPart>(controller->SelfRef(controller))};
  gc->_gameCamera = camera->SelfRef(camera);

  GameObject* stages = GameObject::Create("GameplayController");
  GameObject* twistObj = GameObject::Create("StageTwist", stages->transform());
  auto* twist = twistObj->AddComponent<GameplayStageTwist>();
  twist->_threadMovement = movement->SelfRef(movement);
  stages->AddComponent<GameplayController>();
}

void BuildRoomsScene() {
  GameObject* camObj = GameObject::Create("RoomCamera");
  camObj->transform()->SetPosition({0, 1, 6});
  camObj->AddComponent<Camera>()->backgroundColor = Color::Hex(0xFCE6D6);
}

void BuildShopScene() {
  GameObject* camObj = GameObject::Create("ShopCamera");
  camObj->transform()->SetPosition({0, 1, 6});
  camObj->AddComponent<Camera>()->backgroundColor = Color::Hex(0xDDF1EC);
}

}  // namespace sw
