// Show/hide, placement and button components as scenes write them: names for every setting, the transition
// records as objects, references within the template, and a clear error for a bad record.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderComponents.h"
#include "engine/templates/Template.h"
#include "view/objectSizeGetter.h"
#include "toolkit/ButtonGeneral.h"
#include "toolkit/ButtonGeneral_Animation.h"
#include "toolkit/ButtonGeneral_IdleAnimation.h"
#include "toolkit/ObjectAnimation.h"
#include "toolkit/ObjectPosition.h"
#include "toolkit/ToolkitComponents.h"
#include "touch/TouchComponents.h"

using namespace engine;
using namespace toolkit;

namespace {

// Makes the type names in the template texts known to the library. Each test calls it before
// loading anything, because a component's type has to be registered by the time its text is
// parsed. Both tests call it, so in one process it runs twice.
void RegisterAll() {
  RegisterRenderComponents();
  shell::RegisterObjectSizeGetter();
  touch::RegisterTouchComponents();
  RegisterToolkitComponents();
}

}  // namespace

TEST(ToolkitTemplates, ATemplateSetsEveryButtonAndPlacementSetting) {
  World world;
  LogCapture log;
  RegisterAll();
  // References are paths counted from the template's root: the component on the child writes
  // "Idle" for its own object, just as the components on the root do. Enumerations and eases are
  // written by name, a curve as a list of keys.
  const TemplateRef t = TemplateLibrary::LoadFromText("Test/ButtonScene", R"({"name": "Play", "components": [
      {"type": "TouchObject", "touchRegType": "objectSize", "selfSizeGetter": {"ref": ""}},
      {"type": "objectSizeGetter"},
      {"type": "ObjectPosition", "script_objectSizeGetter": {"ref": ""}, "useCameraType": "main",
       "showMarginType": "Bottom_right", "hideMarginType": "Right", "showOffset": [0.1, 0.2],
       "hideOffset": [0.3, 0.4], "startVisibleType": "hide", "isLocal": true},
      {"type": "ObjectAnimation", "script_ObjectPosition": {"ref": ""}, "startButtonAction": "show",
       "showType": "scale", "showStruct": {"speedValue": 2, "delay": 0.5, "easeType": "OutBack"},
       "hideStruct": {"speedValue": 3}, "isLocal": true,
       "showSoundStruct": {"soundType": "beep", "isPlayOnce": true}, "hideSoundStruct": {"soundType": 103}},
      {"type": "ButtonGeneral_Animation", "containerTransform": {"ref": "Idle"}, "script_IdleAnimation": {"ref": "Idle"},
       "touchScaleKoeff": 1.2, "animationCurveKoeff": 0.5, "touchDownCurve": [[0, 0, 0, 0], [1, 1, 0, 0]]},
      {"type": "ButtonGeneral", "clickType": "down", "soundTypeTap": "button", "script_Animation": {"ref": ""},
       "script_TouchObject": {"ref": ""}, "script_ObjectAnimation": {"ref": ""}}],
    "children": [{"name": "Idle", "components": [
      {"type": "ButtonGeneral_IdleAnimation", "idleTransform": {"ref": "Idle"}, "idleKoeff": 0.1, "idleSpeed": 0.2,
       "idleCurve": "InOutQuad", "stopSpeed": 0.3, "stopCurve": "OutQuad", "idleSideStart": "random"}]}]})");
  ASSERT_TRUE(t) << log.text();
  GameObject* root = Instantiate(t);
  ASSERT_TRUE(root);
  Transform* idle = root->transform()->Find("Idle");

  auto* position = root->GetComponent<ObjectPosition>();
  EXPECT_EQ(position->script_objectSizeGetter.get(), root->GetComponent<shell::objectSizeGetter>());
  EXPECT_EQ(position->useCameraType, ObjectPosition::CAMERA_TYPE::main);
  EXPECT_EQ(position->showMarginType, ObjectPosition::MARGIN_TYPE::Bottom_right);
  EXPECT_EQ(position->hideMarginType, ObjectPosition::MARGIN_TYPE::Right);
  EXPECT_EQ(position->showOffset, Vector2(0.1f, 0.2f));
  EXPECT_EQ(position->hideOffset, Vector2(0.3f, 0.4f));
  EXPECT_EQ(position->startVisibleType, ObjectPosition::VISIBLE_TYPE::hide);
  EXPECT_TRUE(position->isLocal);

  auto* anim = root->GetComponent<ObjectAnimation>();
  EXPECT_EQ(anim->script_ObjectPosition.get(), position);
  EXPECT_EQ(anim->startButtonAction, ObjectAnimation::OBJECT_ACTION::show);
  EXPECT_EQ(anim->showType, ObjectAnimation::SHOW_TYPE::scale);
  EXPECT_FLOAT_EQ(anim->showStruct.speedValue, 2);
  EXPECT_FLOAT_EQ(anim->showStruct.delay, 0.5f);
  EXPECT_EQ(anim->showStruct.easeType, Ease::OutBack);
  // The hide record gives only its speed, so the next two checks read the values a fresh record
  // starts with: delay 0 and a linear ease.
  EXPECT_FLOAT_EQ(anim->hideStruct.speedValue, 3);
  EXPECT_FLOAT_EQ(anim->hideStruct.delay, 0) << "a missing member keeps its default";
  EXPECT_EQ(anim->hideStruct.easeType, Ease::Linear);
  EXPECT_TRUE(anim->isLocal);
  EXPECT_EQ(anim->showSoundStruct.soundType, SOUND_TYPE::beep);
  EXPECT_TRUE(anim->showSoundStruct.isPlayOnce);
  // Sound types can be given as a number too: 103 here and the name "button" on the ButtonGeneral
  // component lead to the same value.
  EXPECT_EQ(anim->hideSoundStruct.soundType, SOUND_TYPE::button);
  EXPECT_FALSE(anim->hideSoundStruct.isPlayOnce);

  auto* press = root->GetComponent<ButtonGeneral_Animation>();
  // One path serves two kinds of field: "Idle" gives the Transform here and the idle-animation
  // component of that same object in the next check, so the field's type decides what is taken
  // from the object.
  EXPECT_EQ(press->containerTransform, idle);
  EXPECT_EQ(press->script_IdleAnimation.get(), idle->gameObject()->GetComponent<ButtonGeneral_IdleAnimation>());
  EXPECT_FLOAT_EQ(press->touchScaleKoeff, 1.2f);
  EXPECT_FLOAT_EQ(press->animationCurveKoeff, 0.5f);
  // The two keys run from 0 at time 0 to 1 at time 1, so halfway the curve should be near 0.5. A
  // curve stuck at either end value would be 0.5 off, well beyond the tolerance of 0.1.
  EXPECT_NEAR(press->touchDownCurve.Evaluate(0.5f), 0.5f, 0.1f);

  auto* button = root->GetComponent<ButtonGeneral>();
  EXPECT_EQ(button->clickType, ButtonGeneral::CLICK_TYPE::down);
  EXPECT_EQ(button->soundTypeTap, SOUND_TYPE::button);
  EXPECT_EQ(button->script_Animation.get(), press);
  EXPECT_EQ(button->script_TouchObject.get(), root->GetComponent<touch::TouchObject>());
  EXPECT_EQ(button->script_ObjectAnimation.get(), anim);

  auto* breathing = idle->gameObject()->GetComponent<ButtonGeneral_IdleAnimation>();
  EXPECT_EQ(breathing->idleTransform, idle);
  EXPECT_FLOAT_EQ(breathing->idleKoeff, 0.1f);
  EXPECT_FLOAT_EQ(breathing->idleSpeed, 0.2f);
  EXPECT_EQ(breathing->idleCurve, Ease::InOutQuad);
  EXPECT_FLOAT_EQ(breathing->stopSpeed, 0.3f);
  EXPECT_EQ(breathing->stopCurve, Ease::OutQuad);
  EXPECT_EQ(breathing->idleSideStart, ButtonGeneral_IdleAnimation::IDLE_SIDE::random);
  // A problem that is logged while the load still succeeds could slip past the checks above; the
  // error count catches it.
  EXPECT_EQ(log.errorCount(), 0) << log.text();
  // The library's cache is static and outlives this test's World, so it is emptied here.
  TemplateLibrary::ClearCache();
}

// Each case puts one bad record into an otherwise sound component and expects the load itself to
// fail, before any object is made.
TEST(ToolkitTemplates, ABadTransitionRecordFailsWithTheFieldAndTheProblem) {
  World world;
  LogCapture log;
  RegisterAll();
  struct Case {
    const char* name;
    const char* field;
    const char* expected;
  };
  const Case cases[] = {
      {"not an object", R"("showStruct": 2)", "showStruct"},
      {"bad ease", R"("hideStruct": {"easeType": "Wobbly"})", "Wobbly"},
      {"unknown sound", R"("showSoundStruct": {"soundType": "trumpet"})", "trumpet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the messages of an earlier case would stay in the log, and the check for
    // "ObjectAnimation" could pass on them.
    log.Clear();
    // The field carries its own key and value, and the tail closes the component, the list and the
    // template. The first case becomes {"name": "Panel", "components": [{"type":
    // "ObjectAnimation", "showStruct": 2}]}.
    const std::string text =
        std::string(R"({"name": "Panel", "components": [{"type": "ObjectAnimation", )") + c.field + "}]}";
    EXPECT_FALSE(TemplateLibrary::LoadFromText(std::string("Test/Bad_") + c.name, text));
    EXPECT_TRUE(log.Contains(c.expected)) << log.text();
    EXPECT_TRUE(log.Contains("ObjectAnimation")) << log.text();
  }
  TemplateLibrary::ClearCache();
}
