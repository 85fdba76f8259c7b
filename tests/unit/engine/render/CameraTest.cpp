/*
 * Checks an orthographic camera's conversions between world, screen and viewport space, its
 * partial viewport, and which camera counts as the main one. Each test creates a World and reports
 * a screen size through Screen::NotifySize before it adds cameras, since aspect and pixel results
 * follow from that size. Expected values are worked by hand first, and round trips then hold the
 * inverse conversions against them.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Camera, ConversionsMatchHandWorkedValuesAndRoundTrip) {
  struct Screen_ {
    int w, h;
  };
  const Screen_ screens[] = {{1280, 720}, {720, 1280}, {1000, 1000}, {2400, 1080}};
  for (const Screen_ s : screens) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    World world;
    Screen::NotifySize(s.w, s.h);
    GameObject* go = GameObject::Create("cam");
    go->transform()->SetPosition({0.5f, -0.25f, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->orthographicSize = 1.0f;
    const float aspect = static_cast<float>(s.w) / s.h;
    EXPECT_NEAR(cam->aspect(), aspect, 1e-5f);

    // By hand: the camera centre is the screen centre; its top edge is y = -0.25 + 1.
    ExpectNear(cam->WorldToScreenPoint({0.5f, -0.25f, 0}), {s.w / 2.0f, s.h / 2.0f, 10}, 1e-3f);
    // Screen y grows upwards from the bottom-left corner. At 1280 x 720 the aspect is 1.778, so
    // world (2.278, 0.75) is the top-right corner, pixel (1280, 720). The z of 10 is the distance
    // from the camera at z -10.
    ExpectNear(cam->WorldToScreenPoint({0.5f + aspect, 0.75f, 0}), {float(s.w), float(s.h), 10}, 1e-2f);
    ExpectNear(cam->ScreenToWorldPoint({0, 0, 10}), {0.5f - aspect, -1.25f, 0}, 1e-4f);
    ExpectNear(cam->WorldToViewportPoint({0.5f, 0.75f, 3}), {0.5f, 1.0f, 13}, 1e-5f);

    const Vector3 points[] = {{0, 0, 0}, {1.3f, -0.7f, 2}, {-2, 0.9f, -3}, {0.5f, -0.25f, 1}};
    for (Vector3 p : points) {
      ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p, 1e-4f);
      ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p, 1e-4f);
      ExpectNear(cam->ScreenToViewportPoint(cam->WorldToScreenPoint(p)), cam->WorldToViewportPoint(p), 1e-5f);
    }
    const Rect r = cam->worldRect();
    EXPECT_NEAR(r.height, 2.0f, 1e-5f);
    EXPECT_NEAR(r.width, 2.0f * aspect, 1e-4f);
  }
}

TEST(Camera, ViewportRectMapsIntoPartOfTheScreen) {
  World world;
  Screen::NotifySize(1000, 500);
  auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
  cam->rect = {0.5f, 0, 0.5f, 1};  // right half: 500 x 500, aspect 1
  EXPECT_NEAR(cam->aspect(), 1.0f, 1e-6f);
  // The half starts at x 500 and is 500 wide, so its centre is 500 + 250 = 750.
  ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {750, 250, 0}, 1e-3f);
  ExpectNear(cam->ScreenToViewportPoint({500, 0, 0}), {0, 0, 0}, 1e-6f);
}

TEST(Camera, MainIsTheTaggedOne) {
  World world;
  Screen::NotifySize(640, 480);
  auto* a = GameObject::Create("a")->AddComponent<Camera>();
  GameObject* b = GameObject::Create("b");
  b->SetTag("MainCamera");
  auto* cb = b->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cb);
  // With the tagged camera inactive, the untagged one takes its place instead of null.
  b->SetActive(false);
  EXPECT_EQ(Camera::main(), a);
}
