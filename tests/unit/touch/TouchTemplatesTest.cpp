// Touch components as scenes write them: names for every setting, references within the template.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderComponents.h"
#include "engine/templates/Template.h"
#include "view/objectSizeGetter.h"
#include "touch/TouchComponents.h"
#include "touch/TouchController.h"
#include "touch/TouchObject.h"
#include "touch/TouchObject_Lifter.h"

using namespace engine;
using touch::TouchObject;

// Loads a scene from text, instantiates it and reads each setting back from the live components.
// The types must be registered before the load, because the template names them as strings, and
// they come from the render, physics, size getter and touch modules.
TEST(TouchTemplates, ATemplateSetsEveryTouchSetting) {
  World world;
  // Capturing starts before registration and loading, so the error count at the end covers those
  // steps as well as the instantiation.
  LogCapture log;
  RegisterRenderComponents();
  RegisterPhysicsComponents();
  shell::RegisterObjectSizeGetter();
  touch::RegisterTouchComponents();
  // References are paths below the scene root, whose own name is left out. The same path can fill
  // fields of different types: "Tool" gives a collider, a size getter or the game object itself,
  // depending on the field that holds it.
  const TemplateRef t = TemplateLibrary::LoadFromText("Test/TouchScene", R"({"name": "Scene", "children": [
    {"name": "Touch", "components": [
      {"type": "TouchController", "isUseMultitouch": false, "script_ObjectSort": {"ref": "Touch"}},
      {"type": "TouchController_ObjectSort", "objectReturnMode": "z_order_front"}]},
    {"name": "Tool", "components": [
      {"type": "BoxCollider2D", "size": [1, 2]},
      {"type": "objectSizeGetter", "objectType": "boxCollider2D", "list_boxColliders2D": [{"ref": "Tool"}]},
      {"type": "TouchObject", "touchObjectTag": "popup", "touchRegType": "list_collider2D",
       "cameraUsingType": "UI", "isCanMove": true, "selfCollider2D": {"ref": "Tool"},
       "list_SelfCollider2D": [{"ref": "Tool"}], "selfSizeGetter": {"ref": "Tool"},
       "moveCoordUsing": "screenPoint", "moveTransform": {"ref": "Tool/Picture"}, "endedEventType": "start_z_order",
       "script_Lifter": {"ref": "Tool/Picture"}, "objectMoveZOrder": -20, "objectEventReceiver": {"ref": "Tool"}}],
     "children": [{"name": "Picture", "components": [
       {"type": "TouchObject_Lifter", "transformContainer": {"ref": "Tool/Picture"}, "tapPostionShift": [0, 0.2],
        "shiftMoveSpeed": 2}]}]}]})");
  // A fatal check, because the steps below would otherwise work on an empty template; the captured
  // log tells why the load failed.
  ASSERT_TRUE(t) << log.text();
  GameObject* scene = Instantiate(t);
  ASSERT_TRUE(scene);

  auto* controller = scene->transform()->Find("Touch")->gameObject()->GetComponent<touch::TouchController>();
  EXPECT_FALSE(controller->isUseMultitouch);
  ASSERT_TRUE(controller->script_ObjectSort);
  EXPECT_EQ(controller->script_ObjectSort->objectReturnMode,
            touch::TouchController_ObjectSort::OBJECT_RETURN_MODE::z_order_front);

  GameObject* tool = scene->transform()->Find("Tool")->gameObject();
  Transform* picture = scene->transform()->Find("Tool/Picture");
  auto* obj = tool->GetComponent<TouchObject>();
  EXPECT_EQ(obj->touchObjectTag, touch::TOUCH_OBJECT_TAG::popup);
  EXPECT_EQ(obj->touchRegType, TouchObject::TOUCH_REGESTRATION_TYPE::list_collider2D);
  EXPECT_EQ(obj->cameraUsingType, TouchObject::CAMERA_USING_TYPE::UI);
  EXPECT_TRUE(obj->isCanMove);
  EXPECT_EQ(obj->selfCollider2D.get(), tool->GetComponent<Collider2D>());
  ASSERT_EQ(obj->list_SelfCollider2D.size(), 1u);
  EXPECT_EQ(obj->selfSizeGetter.get(), tool->GetComponent<shell::objectSizeGetter>());
  EXPECT_EQ(obj->moveCoordUsing, TouchObject::COORDINATE_USING_TYPE::screenPoint);
  // The move target is the child picture named in the template, not the transform of the object
  // that carries the component.
  EXPECT_EQ(obj->MoveTransform(), picture);
  EXPECT_EQ(obj->endedEventType, TouchObject::ENDED_EVENT_TYPE::start_z_order);
  EXPECT_EQ(obj->objectMoveZOrder, -20);
  EXPECT_EQ(obj->objectEventReceiver, tool);
  ASSERT_TRUE(obj->script_Lifter);
  EXPECT_EQ(obj->script_Lifter->transformContainer.get(), picture);
  EXPECT_EQ(obj->script_Lifter->tapPostionShift, (Vector2{0, 0.2f}));
  EXPECT_EQ(obj->script_Lifter->shiftMoveSpeed, 2);
  // The getter is set to measure box colliders, so the height of 2 comes from the collider's size
  // of 1 by 2. This shows that the reference in its list was resolved to a usable component.
  EXPECT_NEAR(tool->GetComponent<shell::objectSizeGetter>()->Size().y, 2, 1e-5f);
  EXPECT_EQ(log.errorCount(), 0) << log.text();
  // The library is reached through static calls and outlives this test's world, so the cache is
  // emptied to keep the loaded text from later tests.
  TemplateLibrary::ClearCache();
}

TEST(TouchTemplates, AnUnknownTagNameFailsWithTheField) {
  World world;
  LogCapture log;
  touch::RegisterTouchComponents();
  // The value differs from the valid tag popup by one letter. It must make the whole load fail
  // rather than fall back to a default, and the log must name both the field and the bad value.
  const TemplateRef t = TemplateLibrary::LoadFromText(
      "Test/BadTag", R"({"name": "B", "components": [{"type": "TouchObject", "touchObjectTag": "popups"}]})");
  EXPECT_FALSE(t);
  EXPECT_TRUE(log.Contains("touchObjectTag")) << log.text();
  EXPECT_TRUE(log.Contains("popups")) << log.text();
  TemplateLibrary::ClearCache();
}
