// The drag-to-scroll list: damping past the ends, the over-scroll limit, the glide after release, the spring
// back to the end, where a drag may start, that only a real drag cancels the fingers on buttons in the list, and
// the popup and list components as templates write them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderComponents.h"
#include "engine/templates/Template.h"
#include "tests/unit/toolkit/AudioTestWorld.h"
#include "tests/unit/toolkit/ToolkitTestWorld.h"
#include "toolkit/ButtonGeneral.h"
#include "toolkit/PopUp_Button.h"
#include "toolkit/PopUp_General.h"
#include "toolkit/PopUp_Manager.h"
#include "toolkit/ToolkitComponents.h"
#include "toolkit/UIScroll_Content.h"
#include "toolkit/UIScroll_Controller.h"
#include "toolkit/UIScroll_Scroller.h"
#include "touch/TouchComponents.h"
#include "touch/TouchController.h"
#include "touch/TouchObject.h"

using namespace toolkittest;
using toolkit::UIScroll_Scroller;
using Direction = UIScroll_Scroller::SCROLL_DIRECTION;

namespace {

constexpr float kTol = 1e-4f;
// 1 - 0.75 sin(pi/4): the speed a quarter of the way (0.25 of 0.5) past an end.
constexpr float kQuarterPast = 0.46967f;

// The point is a child of its parent, so the content's end points travel with the content while
// the area's stay where they are.
engine::Transform* Marker(const char* name, engine::Transform* parent, Vector3 local) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(local);
  return go->transform();
}

// The same structure carries two meanings to the controller: OnTouchSimple_Down reads it as a
// point, while OnTouchSimple_DownUpdate and OnTouchSimple_UpUniversal read it as the movement
// since the previous call.
touch::PositionStruct At(Vector3 world) {
  touch::PositionStruct p;
  p.SetWorldPos(world, nullptr);
  return p;
}

// A visible area 2 x 2 around the origin and a content 4 long along the axis, its leading end at the area's:
// along the axis the content may stand from 0 (leading ends meet) to 2 (trailing ends meet). Moving by a shift
// subtracts it, so a positive shift pulls the content past its leading (top or right) end.
class UIScrollTest : public audiotest::AudioWorld {
 protected:
  // The base set-up comes first because the lines after it already create objects. The camera
  // shows 4 x 2 units on 800 x 400 pixels, so the 2 x 2 area lies wholly on screen.
  void SetUp() override {
    AudioWorld::SetUp();
    camera_ = MakeMainCamera(800, 400);
    touch_ = engine::GameObject::Create("Touch")->AddComponent<touch::TouchController>();
    touch_->Init();
    MakeController();
  }

  // Each test calls this before it touches the scroller or the content, which are null until then.
  // The controller's Init comes last, when its borders, collider, scroller and content are in
  // place.
  void Build(Direction direction) {
    direction_ = direction;
    engine::GameObject* area = engine::GameObject::Create("Area");
    controller_ = area->AddComponent<toolkit::UIScroll_Controller>();
    controller_->areaBorderTR = Marker("AreaTR", area->transform(), {1, 1, 0});
    controller_->areaBorderBL = Marker("AreaBL", area->transform(), {-1, -1, 0});
    auto* collider = area->AddComponent<engine::BoxCollider2D>();
    collider->size = {2, 2};
    controller_->colliderTouchArea = collider;
    scroller_ = area->AddComponent<UIScroll_Scroller>();
    scroller_->scrollDirection = direction;
    controller_->sScroller = scroller_;

    engine::GameObject* content = engine::GameObject::Create("Content");
    content_ = content->AddComponent<toolkit::UIScroll_Content>();
    content_->_transform = content->transform();
    const bool vertical = direction == Direction::verticl;
    content_->contentPointTR = Marker("TR", content->transform(), {1, 1, 0});
    // The trailing end lies at -3 and the leading end at 1, which makes the length 4. With the
    // area ending at -1, the content has to move by 2 before the trailing ends meet.
    content_->contentPointBL = Marker("BL", content->transform(), vertical ? Vector3{-1, -3, 0} : Vector3{-3, -1, 0});
    controller_->sContent = content_;
    controller_->Init();
  }

  bool Vertical() const { return direction_ == Direction::verticl; }
  Vector3 Axis(float v) const { return Vertical() ? Vector3{0, v, 0} : Vector3{v, 0, 0}; }
  // Where the content stands along the axis, and placing it there.
  float Pos() const {
    const Vector3 p = content_->_transform->position();
    return Vertical() ? p.y : p.x;
  }
  // Moves the content directly, without the scroller: no damping applies and the travelled length
  // is not counted. This lets a test start beyond an end.
  void Place(float v) { content_->_transform->SetPosition(Axis(v)); }
  // Settles every routine (glide and spring-back) within a bounded number of frames.
  void Settle() {
    // The routine is found by its name: if it were renamed, the loop would end at once and the
    // callers would read a position still in motion. At 60 frames a second, 600 frames are 10
    // seconds.
    for (int i = 0; i < 600 && scroller_->IsRoutineRunning("Glide"); ++i) Frames(1);
    ASSERT_FALSE(scroller_->IsRoutineRunning("Glide")) << "still moving after 10 s";
  }
  void Drag(Vector3 start, Vector3 shift) {
    controller_->OnTouchSimple_Down(At(start));
    controller_->OnTouchSimple_DownUpdate(At(shift));
  }

  engine::Camera* camera_ = nullptr;
  touch::TouchController* touch_ = nullptr;
  toolkit::UIScroll_Controller* controller_ = nullptr;
  UIScroll_Scroller* scroller_ = nullptr;
  toolkit::UIScroll_Content* content_ = nullptr;
  Direction direction_ = Direction::verticl;
};

struct DampingCase {
  const char* name;
  float position;  // content along the axis
  // The shift as the scroller gets it, which is subtracted: 0.01 at position 0 leads to -0.01,
  // past the leading end.
  float step;
  // Share of the step that the content may still make: 1 moves freely, 0 not at all.
  float expected;
};

// The place after the step counts, not the one before. From -0.24 a step of 0.01 leads to -0.25,
// half of the 0.5 limit, and 1 - 0.75 sin(pi/4) is 0.46967. At 0.5 past the end the formula alone
// would still give 0.25, but the expected factor there is 0, which is what stops the content. A
// step inwards from an end, and a step of zero while past it, keep the factor 1.
const DampingCase kDamping[] = {
    {"inside", 1, 0.01f, 1},
    {"from_the_leading_end_inwards", 0, -0.01f, 1},
    {"from_the_trailing_end_inwards", 2, 0.01f, 1},
    {"first_step_past_the_leading_end", 0, 0.01f, 1 - 0.75f * std::sin(0.02f * 3.14159265f / 2)},
    {"quarter_past_the_leading_end", -0.24f, 0.01f, kQuarterPast},
    {"quarter_past_the_trailing_end", 2.24f, -0.01f, kQuarterPast},
    {"limit_at_the_leading_end", -0.49f, 0.01f, 0},
    {"limit_at_the_trailing_end", 2.49f, -0.01f, 0},
    {"zero_step_while_past", -0.3f, 0, 1},
};

class UIScrollDamping : public UIScrollTest,
                        public testing::WithParamInterface<std::tuple<Direction, DampingCase>> {};

TEST_P(UIScrollDamping, FollowsInsideAndSlowsPastTheEnds) {
  const auto& [direction, c] = GetParam();
  Build(direction);
  Place(c.position);
  EXPECT_NEAR(scroller_->GetDampingKoeff(Axis(c.step)), c.expected, 1e-4f);
}

// Nine positions in two directions give 18 tests. GoogleTest wants each name unique and made of
// letters, digits and underscores, so the direction goes in front of the case name.
INSTANTIATE_TEST_SUITE_P(Positions, UIScrollDamping,
                         testing::Combine(testing::Values(Direction::verticl, Direction::horisontal),
                                          testing::ValuesIn(kDamping)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) == Direction::verticl ? "vertical_" : "horizontal_") +
                                  std::get<1>(info.param).name;
                         });

// GetShift takes its argument by reference and removes what it returns, so a caller can repeat it
// until nothing is left: 0.025 comes out as 0.01, 0.01 and 0.005.
TEST_F(UIScrollTest, ShiftComesInStepsOfAtMostTheStepLength) {
  Build(Direction::verticl);
  Vector3 total{0.3f, 0.025f, 0};
  EXPECT_NEAR(scroller_->GetShift(total).y, 0.01f, 1e-6f);
  EXPECT_NEAR(total.y, 0.015f, 1e-6f);
  EXPECT_NEAR(total.x, 0.3f, 1e-6f) << "the other axis is left alone";
  Vector3 back{0, -0.004f, 0};
  EXPECT_NEAR(scroller_->GetShift(back).y, -0.004f, 1e-6f);
  EXPECT_NEAR(back.y, 0, 1e-6f);
}

TEST_F(UIScrollTest, DragInsideFollowsTheFingerExactly) {
  Build(Direction::verticl);
  Drag({0, 0, 0}, {0, -0.5f, 0});
  EXPECT_NEAR(Pos(), 0.5f, kTol);
  EXPECT_NEAR(scroller_->scrollLen, 0.5f, kTol);
  // The second movement is counted from where the first ended: 0.5 + 1.5 = 2. Were it taken from
  // the touch point, the content would stop at 1.5.
  controller_->OnTouchSimple_DownUpdate(At({0, -1.5f, 0}));
  EXPECT_NEAR(Pos(), 2, 1e-3f) << "the trailing ends meet";
}

// The factor is taken anew for each step of at most 0.01, and it turns 0 once the next step would
// reach 0.5. The content therefore stops at the first place at least 0.49 past the end, and
// pulling on changes nothing.
TEST_F(UIScrollTest, PullingFarPastAnEndStopsJustShortOfTheOverScrollLimit) {
  Build(Direction::verticl);
  Drag({0, 0, 0}, {0, 5, 0});
  const float past = -Pos();
  EXPECT_GE(past, 0.49f);
  EXPECT_LT(past, 0.5f);
  EXPECT_LT(scroller_->scrollLen, 0.5f) << "the damped path, not the finger's 5 units";
  controller_->OnTouchSimple_DownUpdate(At({0, 1, 0}));
  EXPECT_NEAR(-Pos(), past, 1e-6f) << "no further";
}

struct ReleaseCase {
  const char* name;
  float start;       // where the content stands when the finger lifts
  float release;     // the last movement, along the axis
  float settled;     // where it comes to rest
};

// In the last case the first glide step moves the content by the whole 0.4, from 1.5 to 1.9; the
// weaker steps that follow take it over the end at 2, and it has to come back to that end.
const ReleaseCase kReleases[] = {
    {"pulled_past_the_top_springs_back", -0.3f, 0, 0},
    {"pulled_past_the_bottom_springs_back", 2.3f, 0, 2},
    {"left_exactly_at_the_end_stays", 0, 0, 0},
    {"left_inside_stays", 1.2f, 0, 1.2f},
    {"flung_towards_the_end_glides_into_it_and_springs_back", 1.5f, -0.4f, 2},
};

class UIScrollRelease : public UIScrollTest, public testing::WithParamInterface<ReleaseCase> {};

TEST_P(UIScrollRelease, ComesToRestInsideTheEnds) {
  const ReleaseCase& c = GetParam();
  Build(Direction::verticl);
  // The press has to come first: a release without an accepted press does nothing. Placing the
  // content afterwards stands for the drag itself.
  controller_->OnTouchSimple_Down(At({0, 0, 0}));
  Place(c.start);
  controller_->OnTouchSimple_UpUniversal(At({0, c.release, 0}));
  EXPECT_FALSE(controller_->isTouchDown);
  Settle();
  EXPECT_NEAR(Pos(), c.settled, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Releases, UIScrollRelease, testing::ValuesIn(kReleases),
                         [](const testing::TestParamInfo<ReleaseCase>& info) { return std::string(info.param.name); });

TEST_F(UIScrollTest, GlideKeepsTheReleaseDirectionAndSlowsToAStop) {
  Build(Direction::verticl);
  Frames(1);  // the release comes during a frame, whose time the glide's first step counts
  controller_->OnTouchSimple_Down(At({0, 0, 0}));
  Place(0.5f);
  controller_->OnTouchSimple_UpUniversal(At({0, -0.1f, 0}));
  // No frame passes between the release and this check, so the first step has to run within the
  // release call itself: 0.5 + 0.1 = 0.6.
  EXPECT_NEAR(Pos(), 0.6f, kTol) << "the first glide step moves by the whole release shift";
  Frames(1);
  const float second = Pos() - 0.6f;
  EXPECT_GT(second, 0);
  EXPECT_LT(second, 0.1f) << "less each frame";
  Settle();
  // T = 0.1 s, six frames of shift 0.1 * (1 - t / T): 0.1 + 0.0833 + 0.0667 + 0.05 + 0.0333 + 0.0167.
  EXPECT_NEAR(Pos(), 0.85f, 0.02f);
}

TEST_F(UIScrollTest, NewFingerStopsTheSpringBack) {
  Build(Direction::verticl);
  controller_->OnTouchSimple_Down(At({0, 0, 0}));
  Place(-0.4f);
  controller_->OnTouchSimple_UpUniversal(At({0, 0, 0}));
  Frames(10);
  const float caught = Pos();
  EXPECT_GT(caught, -0.4f) << "springing back";
  EXPECT_LT(caught, 0);
  controller_->OnTouchSimple_Down(At({0, 0, 0}));
  Frames(30);
  EXPECT_NEAR(Pos(), caught, 1e-6f) << "held where the finger caught it";
}

TEST_F(UIScrollTest, DragStartsOnlyInsideTheTouchArea) {
  Build(Direction::horisontal);
  // The area reaches to 1 along x, so a press at 1.5 is refused and the movement after it is
  // ignored.
  Drag({1.5f, 0, 0}, {-0.5f, 0, 0});
  EXPECT_FALSE(controller_->isTouchDown);
  EXPECT_NEAR(Pos(), 0, kTol);
  controller_->OnTouchSimple_UpUniversal(At({-0.5f, 0, 0}));
  Frames(5);
  EXPECT_NEAR(Pos(), 0, kTol) << "a release without a drag does nothing";
  // This start lies inside the 2 x 2 square but at depth 5, which must not matter: only x and y
  // decide.
  Drag({0.9f, -0.9f, 5}, {-0.5f, 0.3f, 0});
  EXPECT_TRUE(controller_->isTouchDown);
  EXPECT_NEAR(Pos(), 0.5f, kTol) << "along x only";
  EXPECT_NEAR(content_->_transform->position().y, 0, kTol);
}

// A button inside the list, held by a real finger while the list is dragged.
struct CancelCase {
  const char* name;
  float drag;
  bool clicks;
};

const CancelCase kCancels[] = {
    {"tap_that_barely_moves_still_clicks", 0.008f, true},
    {"drag_cancels_the_button", 0.03f, false},
};

class UIScrollCancel : public UIScrollTest, public testing::WithParamInterface<CancelCase> {};

// Drives two paths side by side: real pointer events go through the input system to the button,
// while the list gets its press and movement by direct calls.
TEST_P(UIScrollCancel, OnlyADragOfMoreThanAHundredthCancelsTheFingers) {
  const CancelCase& c = GetParam();
  Build(Direction::verticl);
  engine::GameObject* go = engine::GameObject::Create("Item", content_->_transform);
  auto* picture = go->AddComponent<engine::SpriteRenderer>();
  picture->sprite = Picture({0.5f, 0.5f});
  auto* touchObject = go->AddComponent<touch::TouchObject>();
  touchObject->touchRegType = touch::TouchObject::TOUCH_REGESTRATION_TYPE::spriteRenderer;
  touchObject->selfSpriteRenderer = picture;
  touchObject->objectEventReceiver = go;
  auto* button = go->AddComponent<toolkit::ButtonGeneral>();
  button->script_TouchObject = touchObject;
  int clicks = 0;
  button->OnButtonsGeneral_Click = [&](toolkit::ButtonGeneral*) { ++clicks; };
  button->Init();
  touch_->AddObject(touchObject);
  touch_->WaitListOperations();

  const Vector2 screen = camera_->WorldToScreenPoint({0, 0, 0}).xy();
  engine::Input::system().QueuePointer({engine::PointerEvent::Kind::Down, 0, screen});
  Frames(1);
  controller_->OnTouchSimple_Down(At({0, 0, 0}));
  controller_->OnTouchSimple_DownUpdate(At({0, -c.drag, 0}));
  EXPECT_EQ(scroller_->isScrollingStart, !c.clicks);
  Frames(1);
  // The finger lifts at the very point where it went down, and the button, moved by at most 0.03,
  // is still under it. For the button alone this is a tap, so a missing click can come only from
  // the list cancelling the fingers.
  engine::Input::system().QueuePointer({engine::PointerEvent::Kind::Up, 0, screen});
  Frames(1);
  controller_->OnTouchSimple_UpUniversal(At({0, 0, 0}));
  Frames(30);
  EXPECT_EQ(clicks, c.clicks ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Drags, UIScrollCancel, testing::ValuesIn(kCancels),
                         [](const testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A popup and a scrolling list as a scene writes them: every setting by name, references within the template.
TEST(PopUpAndScrollTemplates, ATemplateSetsEverySetting) {
  engine::World world;
  engine::LogCapture log;
  static const bool registered = [] {
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    shell::RegisterObjectSizeGetter();
    touch::RegisterTouchComponents();
    toolkit::RegisterToolkitComponents();
    return true;
  }();
  (void)registered;
  // Each reference is the full path below the root, even where a component points at its own
  // object, as "List" in the controller and "List/Content" in the content do.
  const engine::TemplateRef t = engine::TemplateLibrary::LoadFromText("Test/PopUpScene", R"({"name": "Root",
    "children": [
      {"name": "PopUp", "components": [{"type": "PopUp_General", "script_objectSizeGetter": {"ref": "PopUp/Window"},
        "fadeSpriteRenderer": {"ref": "PopUp/Fade"}, "popupContainerTransform": {"ref": "PopUp/Window"},
        "list_PopUpButtons": [{"ref": "PopUp/Window/Close"}]}],
       "children": [
         {"name": "Fade", "components": [{"type": "SpriteRenderer"}]},
         {"name": "Window", "components": [{"type": "objectSizeGetter"}], "children": [
           {"name": "Close", "components": [{"type": "PopUp_Button", "buttonType": "restart", "clickType": "down"}]}]}]},
      {"name": "Manager", "components": [{"type": "PopUp_Manager"}]},
      {"name": "List", "components": [
        {"type": "BoxCollider2D"},
        {"type": "UIScroll_Scroller", "scrollDirection": "horisontal", "steepUpdate": 0.02, "extraScrollLen": 0.4,
         "autoScrollSpeed": 2, "backScrollSpeed": 0.7},
        {"type": "UIScroll_Controller", "areaBorderTR": {"ref": "List/TR"}, "areaBorderBL": {"ref": "List/BL"},
         "colliderTouchArea": {"ref": "List"}, "sScroller": {"ref": "List"}, "sContent": {"ref": "List/Content"}}],
       "children": [{"name": "TR"}, {"name": "BL"},
         {"name": "Content", "components": [{"type": "UIScroll_Content", "_transform": {"ref": "List/Content"},
           "contentPointTR": {"ref": "List/Content/A"}, "contentPointBL": {"ref": "List/Content/B"}}],
          "children": [{"name": "A"}, {"name": "B"}]}]}]})");
  ASSERT_TRUE(t) << log.text();
  engine::GameObject* root = engine::Instantiate(t);
  ASSERT_TRUE(root);
  engine::Transform* r = root->transform();
  auto* popup = r->Find("PopUp")->gameObject()->GetComponent<toolkit::PopUp_General>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->popupContainerTransform, r->Find("PopUp/Window"));
  EXPECT_EQ(popup->fadeSpriteRenderer.get(), r->Find("PopUp/Fade")->gameObject()->GetComponent<engine::SpriteRenderer>());
  ASSERT_EQ(popup->list_PopUpButtons.size(), 1u);
  ASSERT_NE(popup->list_PopUpButtons[0].get(), nullptr);
  EXPECT_EQ(popup->list_PopUpButtons[0]->buttonType, toolkit::PopUp_Button::BUTTON_TYPE::restart);
  EXPECT_EQ(popup->list_PopUpButtons[0]->clickType, toolkit::ButtonGeneral::CLICK_TYPE::down);
  EXPECT_NE(r->Find("Manager")->gameObject()->GetComponent<toolkit::PopUp_Manager>(), nullptr);

  engine::GameObject* list = r->Find("List")->gameObject();
  auto* scroller = list->GetComponent<UIScroll_Scroller>();
  EXPECT_EQ(scroller->scrollDirection, Direction::horisontal);
  EXPECT_FLOAT_EQ(scroller->steepUpdate, 0.02f);
  EXPECT_FLOAT_EQ(scroller->extraScrollLen, 0.4f);
  EXPECT_FLOAT_EQ(scroller->autoScrollSpeed, 2);
  EXPECT_FLOAT_EQ(scroller->backScrollSpeed, 0.7f);
  auto* controller = list->GetComponent<toolkit::UIScroll_Controller>();
  EXPECT_EQ(controller->areaBorderTR, r->Find("List/TR"));
  // The scroller and the collider are both given as "List"; each field picks the component of its
  // own type from that object.
  EXPECT_EQ(controller->sScroller.get(), scroller);
  EXPECT_EQ(controller->colliderTouchArea.get(), list->GetComponent<engine::BoxCollider2D>());
  auto* content = r->Find("List/Content")->gameObject()->GetComponent<toolkit::UIScroll_Content>();
  EXPECT_EQ(controller->sContent.get(), content);
  EXPECT_EQ(content->contentPointBL, r->Find("List/Content/B"));
}

}  // namespace
