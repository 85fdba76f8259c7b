// The paint brush shows the car's paint colour on its bristles and splashes, following it beyond a tiny
// tolerance, and paints just the same without bristles to colour.
#include <gtest/gtest.h>

#include <string>

#include "engine/particles/ParticleSystem.h"
#include "levels/workshop/Workshop_Tool_PaintBrush.h"
#include "tests/unit/levels/workshop/PaintingTestSupport.h"
#include "toolkit/ObjectAnimation.h"
#include "toolkit/ObjectPosition.h"

namespace {

using engine::Color;
using levels::workshop::Workshop_Tool_PaintBrush;

constexpr Color kMarker{0.1f, 0.2f, 0.3f, 0.4f};  // a splash colour the brush never had

// Fixture with a brush built by hand from the parts these tests read: one sprite for the bristles,
// one particle system for the splashes. The tests change the car's paint colour or the brush's
// position, and let world.Tick run the frames.
struct Brush : workshop_test::WorkshopScene {
  Workshop_Tool_PaintBrush* brush = nullptr;
  engine::SpriteRenderer* back = nullptr;
  engine::ParticleSystem* splashes = nullptr;

  Brush() {
    car->script_Draw->script_Draw->brushColors = workshop_test::TestPalette();
    engine::GameObject* go = engine::GameObject::Create("PaintBrush");
    brush = go->AddComponent<Workshop_Tool_PaintBrush>();
    brush->toolType = car::TOOL_TYPE::paint_brush;
    brush->script_TouchObject = go->AddComponent<touch::TouchObject>();
    brush->script_ObjectAnimation = go->AddComponent<toolkit::ObjectAnimation>();
    engine::GameObject* tip = engine::GameObject::Create("Tip", go->transform());
    splashes = tip->AddComponent<engine::ParticleSystem>();
    // Off from the start, so emission seen on later was switched on by the brush.
    splashes->emissionEnabled = false;
    // Both ends of the colour range get the marker, as the checks read red from min and blue from
    // max.
    splashes->startColor = {kMarker, kMarker};
    brush->toolParticleSystem = splashes;
    back = engine::GameObject::Create("Back", go->transform())->AddComponent<engine::SpriteRenderer>();
    brush->backSR = back;
    brush->Init(car);
  }
};

TEST_F(Brush, ItsBristlesAndSplashesFollowThePaintColourBeyondATinyDifference) {
  // Entry 5 is {0.25, 0.4, 0.65, 1}; entry 3, {0.15, 0.4, 0.75, 1}, differs from it by 0.01 + 0.01
  // = 0.02 in summed squares.
  const Color five = workshop_test::TestPalette()[5];
  struct Case {
    const char* name;
    Color bristles;  // what the bristles show before the frame
    bool follows;
  };
  // Squared differences summed: 2.5e-11 stays under the tolerance of 1e-10, 4e-10 and 0.25 go beyond it.
  const Case cases[] = {
      {"another colour", workshop_test::TestPalette()[3], true},
      {"a hair off in red", {five.r + 5e-6f, five.g, five.b, five.a}, false},
      {"a little more off in blue", {five.r, five.g, five.b - 2e-5f, five.a}, true},
      {"half transparent", {five.r, five.g, five.b, 0.5f}, true},
  };
  car->script_Draw->paintColorID = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for each case, since a case that follows leaves both in the paint colour.
    back->color = c.bristles;
    splashes->startColor = {kMarker, kMarker};
    world.Tick(0.05);
    // EXPECT_FLOAT_EQ allows 4 ULPs, about 1.2e-7 near 0.25, so a red of 0.250005 left alone is
    // still told apart from 0.25.
    const Color want = c.follows ? five : c.bristles;
    EXPECT_FLOAT_EQ(back->color.r, want.r);
    EXPECT_FLOAT_EQ(back->color.b, want.b);
    EXPECT_FLOAT_EQ(back->color.a, want.a);
    // The splashes change only together with the bristles: within the tolerance they keep the
    // marker.
    const Color splash = c.follows ? five : kMarker;
    EXPECT_FLOAT_EQ(splashes->startColor.min.r, splash.r);
    EXPECT_FLOAT_EQ(splashes->startColor.max.b, splash.b);
  }
}

TEST_F(Brush, WithoutBristlesItStillPaintsOverTheBody) {
  brush->backSR = nullptr;
  car->script_Draw->paintColorID = 5;
  brush->Show();
  world.Tick(0.05);
  engine::Transform* t = brush->transform();
  struct Case {
    const char* name;
    engine::Vector3 at;
    bool works;
  };
  for (const Case& c : {Case{"over the body", {0.2f, 0.5f, 0}, true}, Case{"beside the car", {1.5f, 0.5f, 0}, false}}) {
    SCOPED_TRACE(c.name);
    t->SetPosition(c.at);
    // Both cases pass the same empty touch data, so only the position set above decides whether
    // the brush works.
    brush->OnTouch_Down(brush->script_TouchObject.get(), {});
    brush->OnTouch_DownMove_Update(brush->script_TouchObject.get(), {});
    EXPECT_EQ(brush->IsWorking(), c.works);
    world.Tick(0.05);
    world.Tick(0.05);
    EXPECT_EQ(splashes->emissionEnabled, c.works);
    // Lifting ends the work, so the next case starts with an idle brush.
    brush->OnTouch_UpUniversal(brush->script_TouchObject.get(), {});
    EXPECT_FALSE(brush->IsWorking());
  }
  // Paint colour 5 has red 0.25 against the marker's 0.1, so a recolouring would show here.
  EXPECT_FLOAT_EQ(splashes->startColor.min.r, kMarker.r) << "the splashes changed colour without bristles";
}

}  // namespace
