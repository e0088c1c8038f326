// Colliders kept in a moving frame's space answer every query as the same colliders posed in world
// space do, however the frame is turned, scaled, mirrored or moved, and follow what moves below it.
#include "platform/components/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/ring_mesh.h"
#include "platform/render/mesh.h"
#include "support/engine_fixture.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace sw;

namespace {

constexpr int RING_COUNT = 12;
constexpr float SPACING = 0.05f;

// Two copies of one coil: rings along the root's X, tori around it, on layers of their own so
// that a query can ask one copy at a time.
struct CoilCopy {
  Transform* root = nullptr;
  std::vector<Transform*> rings;
  int layer = 0;
};

std::shared_ptr<Mesh> RingMesh() {
  static std::shared_ptr<Mesh> mesh = [] {
    test::TestMesh ring = test::MakeRing(0.5f, 0.025f, 32, 8);
    auto m = std::make_shared<Mesh>();
    m->SetVertices(std::move(ring.vertices));
    m->SetTriangles(std::move(ring.indices));
    return m;
  }();
  return mesh;
}

CoilCopy MakeCoil(const char* name, bool movingFrame, int layer) {
  CoilCopy coil;
  coil.layer = layer;
  GameObject* root = GameObject::Create(name);
  coil.root = root->transform();
  coil.root->SetMovingFrame(movingFrame);
  // A holder in between, as the game's coil has, so the frame's colliders are not its children.
  GameObject* holder = GameObject::Create("Rings", coil.root);
  holder->transform()->SetLocalPosition({-0.2f, 0.01f, 0});
  for (int i = 0; i < RING_COUNT; ++i) {
    GameObject* ring = GameObject::Create("Ring_" + std::to_string(i), holder->transform());
    ring->SetLayer(layer);
    ring->transform()->SetLocalPosition({SPACING * static_cast<float>(i), 0, 0});
    ring->AddComponent<MeshCollider>()->SetSharedMesh(RingMesh());
    coil.rings.push_back(ring->transform());
  }
  return coil;
}

int RingIndex(const CoilCopy& coil, const Transform* t) {
  auto it = std::find(coil.rings.begin(), coil.rings.end(), t);
  return it == coil.rings.end() ? -1 : static_cast<int>(it - coil.rings.begin());
}

struct Pose {
  const char* name;
  Vector3 position;
  Vector3 euler;
  Vector3 scale;
  bool keptInFrame;  // a similarity: the colliders stay in the frame's space
};

class MovingFrame : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    framed = MakeCoil("Framed", true, LayerMask::NameToLayer("Coil"));
    plain = MakeCoil("Plain", false, LayerMask::NameToLayer("TargetCoil"));
  }
  void PoseBoth(const Pose& p) {
    for (CoilCopy* c : {&framed, &plain}) {
      c->root->SetPosition(p.position);
      c->root->SetEulerAngles(p.euler);
      c->root->SetLocalScale(p.scale);
    }
  }
  LayerMask Mask(const CoilCopy& c) const { return LayerMask(1u << c.layer); }

  // Every query the game asks, of both copies, over a grid of places around the coil.
  void ExpectSameAnswers() {
    for (float x = -0.45f; x <= 0.8f; x += 0.0371f) {
      for (float z = -0.4f; z <= 0.4f; z += 0.16f) {
        SCOPED_TRACE("x " + std::to_string(x) + " z " + std::to_string(z));
        const Vector3 origin(x, 3.0f, z);
        const Vector3 down(0, -2.0f, 0.1f);  // not unit length, on purpose
        auto a = Physics::Raycast(origin, down, 10.0f, Mask(framed));
        auto b = Physics::Raycast(origin, down, 10.0f, Mask(plain));
        // Every ring along the ray, once each, at the same distance.
        auto allA = Physics::RaycastAll(origin, down, 10.0f, Mask(framed));
        auto allB = Physics::RaycastAll(origin, down, 10.0f, Mask(plain));
        std::map<int, float> alongA, alongB;
        for (const PhysicsHit& h : allA) alongA[RingIndex(framed, h.transform())] = h.distance;
        for (const PhysicsHit& h : allB) alongB[RingIndex(plain, h.transform())] = h.distance;
        ASSERT_EQ(allA.size(), alongA.size());
        ASSERT_EQ(alongA.size(), alongB.size());
        for (auto [ring, distance] : alongA) {
          ASSERT_TRUE(alongB.count(ring)) << "ring " << ring;
          EXPECT_NEAR(distance, alongB[ring], 2e-4f) << "ring " << ring;
        }
        EXPECT_TRUE(std::is_sorted(allA.begin(), allA.end(),
                                   [](const PhysicsHit& p, const PhysicsHit& q) { return p.distance < q.distance; }));
        ASSERT_EQ(a.has_value(), b.has_value());
        if (a) {
          // Two rings touching where the ray meets them may swap by rounding; the nearest is
          // then either of them, at the same distance.
          EXPECT_NEAR(alongB[RingIndex(framed, a->transform())], b->distance, 2e-4f);
          EXPECT_NEAR(a->distance, b->distance, 2e-4f);
          EXPECT_NEAR(glm::length(a->point - b->point), 0.0f, 2e-4f);
          if (RingIndex(framed, a->transform()) == RingIndex(plain, b->transform())) {
            EXPECT_GT(glm::dot(a->normal, b->normal), 0.99f);
          }
        }
        // Spheres at the surface the ray met, and in the open beside it.
        for (Vector3 centre : {b ? b->point : origin, Vector3(x, 0.3f, z)}) {
          for (float radius : {0.02f, 0.05f, 0.3f}) {
            std::set<int> found[2];
            int i = 0;
            for (const CoilCopy* c : {&framed, &plain}) {
              for (Collider* hit : Physics::OverlapSphere(centre, radius, Mask(*c)))
                found[i].insert(RingIndex(*c, hit->transform()));
              Collider* buffer[RING_COUNT];
              const int n = Physics::OverlapSphereNonAlloc(centre, radius, buffer, RING_COUNT, Mask(*c));
              EXPECT_EQ(static_cast<std::size_t>(n), found[i].size());
              ++i;
            }
            EXPECT_EQ(found[0], found[1]) << "radius " << radius;
          }
        }
      }
    }
  }

  CoilCopy framed, plain;
};

TEST_F(MovingFrame, ItsCollidersAnswerAsTheSameCollidersPosedInWorldSpace) {
  const Pose poses[] = {
      {"at rest", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, true},
      {"spun a little", {0, 0, 0}, {37, 0, 0}, {1, 1, 1}, true},
      {"spun far, moved", {0.1f, -0.05f, 0.02f}, {211, 0, 0}, {1, 1, 1}, true},
      {"spun and scaled down", {0, 0, 0}, {73, 0, 0}, {0.6f, 0.6f, 0.6f}, true},
      {"spun and scaled up", {-0.2f, 0, 0}, {-128, 0, 0}, {1.7f, 1.7f, 1.7f}, true},
      {"stood up and spun", {0, 0, 0}, {20, 10, -90}, {1.2f, 1.2f, 1.2f}, true},
      {"mirrored", {0, 0, 0}, {15, 0, 0}, {-1, 1, 1}, true},
      {"scaled unevenly", {0, 0, 0}, {0, 0, 0}, {1, 1.4f, 0.8f}, false},
  };
  for (const Pose& p : poses) {
    SCOPED_TRACE(p.name);
    PoseBoth(p);
    ExpectSameAnswers();
    Collider* any = framed.rings.front()->gameObject()->GetComponent<MeshCollider>();
    EXPECT_EQ(any->frame(), framed.root);
    EXPECT_EQ(plain.rings.front()->gameObject()->GetComponent<MeshCollider>()->frame(), nullptr);
  }
  // And back from the uneven scale to a pose the frame keeps its colliders in.
  PoseBoth(poses[3]);
  ExpectSameAnswers();
}

TEST_F(MovingFrame, ItsCollidersFollowWhatMovesBelowIt) {
  PoseBoth({"spun", {0, 0, 0}, {50, 0, 0}, {1, 1, 1}, true});
  struct Move {
    const char* name;
    int ring;
    Vector3 localPosition;
    Vector3 localScale;
  };
  const Move moves[] = {
      {"a ring slides along the axis", 3, {0.31f, 0, 0}, {1, 1, 1}},
      {"a ring drops off the axis", 5, {0.25f, -0.2f, 0}, {1, 1, 1}},
      {"a ring grows", 7, {0.35f, 0, 0}, {1.3f, 1.3f, 1.3f}},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.name);
    for (CoilCopy* c : {&framed, &plain}) {
      c->rings[static_cast<std::size_t>(m.ring)]->SetLocalPosition(m.localPosition);
      c->rings[static_cast<std::size_t>(m.ring)]->SetLocalScale(m.localScale);
    }
    ExpectSameAnswers();
  }
  // The holder between the frame and its rings moves: every ring moves with it.
  for (CoilCopy* c : {&framed, &plain}) c->rings.front()->parent()->SetLocalPosition({-0.3f, 0.05f, 0});
  ExpectSameAnswers();
}

TEST_F(MovingFrame, CollidersMovedIntoOrOutOfAFrameChangeSpaceAndKeepAnswering) {
  PoseBoth({"spun and scaled", {0, 0.1f, 0}, {64, 0, 0}, {0.8f, 0.8f, 0.8f}, true});
  // A ring of each copy leaves for world space, keeping its world pose...
  Transform* leaving[2] = {framed.rings[2], plain.rings[2]};
  for (Transform* t : leaving) t->SetParent(nullptr);
  ExpectSameAnswers();
  EXPECT_EQ(leaving[0]->gameObject()->GetComponent<MeshCollider>()->frame(), nullptr);
  // ... the coils turn without it ...
  PoseBoth({"turned on", {0, 0.1f, 0}, {150, 0, 0}, {0.8f, 0.8f, 0.8f}, true});
  ExpectSameAnswers();
  // ... and it comes back into the other holder's place.
  leaving[0]->SetParent(framed.rings[4]->parent(), false);
  leaving[1]->SetParent(plain.rings[4]->parent(), false);
  EXPECT_EQ(leaving[0]->gameObject()->GetComponent<MeshCollider>()->frame(), nullptr) << "until the next query";
  ExpectSameAnswers();
  EXPECT_EQ(leaving[0]->gameObject()->GetComponent<MeshCollider>()->frame(), framed.root);

  // A frame that stops being one hands its colliders back to world space, and a plain
  // transform that becomes one takes them in.
  framed.root->SetMovingFrame(false);
  plain.root->SetMovingFrame(true);
  ExpectSameAnswers();
  EXPECT_EQ(framed.rings[0]->gameObject()->GetComponent<MeshCollider>()->frame(), nullptr);
  EXPECT_EQ(plain.rings[0]->gameObject()->GetComponent<MeshCollider>()->frame(), plain.root);

  // Disabled colliders stay out of every query wherever they live.
  framed.rings[6]->gameObject()->SetActive(false);
  plain.rings[6]->gameObject()->SetActive(false);
  ExpectSameAnswers();
  EXPECT_FALSE(Physics::Raycast({0, 3, 0}, {0, -1, 0}, 10.0f, LayerMask(1u << 30)));
}

TEST_F(MovingFrame, AFrameDestroyedWithItsCollidersLeavesNothingBehind) {
  PoseBoth({"spun", {0, 0, 0}, {30, 0, 0}, {1, 1, 1}, true});
  ASSERT_TRUE(Physics::Raycast({0.1f, 3, 0}, {0, -1, 0}, 10.0f, Mask(framed)));
  DestroyImmediate(framed.root->gameObject());
  EXPECT_FALSE(Physics::Raycast({0.1f, 3, 0}, {0, -1, 0}, 10.0f, Mask(framed)));
  EXPECT_TRUE(Physics::OverlapSphere({0.1f, 0.5f, 0}, 0.3f, Mask(framed)).empty());
  EXPECT_TRUE(Physics::Raycast({0.1f, 3, 0}, {0, -1, 0}, 10.0f, Mask(plain)));
}

}  // namespace
