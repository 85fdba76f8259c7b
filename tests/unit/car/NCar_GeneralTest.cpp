// The car root: its parts are initialised once, touches reach its callback, calls are forwarded safely.
#include <gtest/gtest.h>

#include <vector>

#include "CarTestSupport.h"
#include "car/NCar_Animation.h"
#include "car/NCar_Draw.h"
#include "car/NCar_General.h"
#include "car/NCar_Move.h"
#include "car/NCar_Physics.h"
#include "car/NCar_TextureController.h"
#include "car/NC_DecorController.h"
#include "car/NCarsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/templates/Template.h"
#include "view/objectSizeGetter.h"
#include "touch/TouchComponents.h"
#include "touch/TouchController.h"
#include "touch/TouchObject.h"

using car::NCar_General;
using car_test::CarTemplate;
using engine::GameObject;

namespace {

// TearDown demands an error-free log, so a test that provokes an error on purpose has to clear it
// before it ends.
struct CarRootTest : ::testing::Test {
  engine::World world;
  engine::LogCapture log;

  static void SetUpTestSuite() {
    touch::RegisterTouchComponents();
    shell::RegisterObjectSizeGetter();
    car::RegisterCarComponents();
  }
  void TearDown() override {
    // Checked while the objects are still alive: errors logged by the destruction below are not
    // counted.
    EXPECT_EQ(log.errorCount(), 0) << log.text();
    world.DestroyAll();
    engine::TemplateLibrary::ClearCache();
  }
  // Gives car number 4, or null when the template can't be instantiated or has no root component,
  // so callers assert on it first.
  NCar_General* MakeCar(bool withDecor = true) {
    GameObject* go = engine::Instantiate(CarTemplate(4, withDecor));
    return go ? go->GetComponent<NCar_General>() : nullptr;
  }
  // The car each part was given, in the order the root initialises them (decor has no car reference).
  static std::vector<NCar_General*> PartsCar(NCar_General* car) {
    // The five part pointers are followed unchecked: use this with a car from the template, not
    // with a bare root.
    return {car->script_TextureController->carGeneral, car->script_Move->carGeneral,
            car->script_Animation->carGeneral, car->script_Draw->carGeneral, car->script_Physics->carGeneral};
  }
  // Wipes what Init handed out, so that a later Init shows whether it really ran: the parts are
  // either filled again or stay null.
  static void ForgetCar(NCar_General* car) {
    car->script_TextureController->carGeneral = nullptr;
    car->script_Move->carGeneral = nullptr;
    car->script_Animation->carGeneral = nullptr;
    car->script_Draw->carGeneral = nullptr;
    car->script_Physics->carGeneral = nullptr;
  }
};

}  // namespace

TEST_F(CarRootTest, TheTemplateWiresEveryPartToTheRoot) {
  NCar_General* car = MakeCar();
  ASSERT_NE(car, nullptr) << log.text();
  EXPECT_EQ(car->carId, 4);
  EXPECT_NE(car->script_TouchObject, nullptr);
  EXPECT_NE(car->script_SizeGetter, nullptr);
  EXPECT_NE(car->script_DecorController, nullptr);
  // MakeCar does not call Init, so these links come from the template alone.
  EXPECT_EQ(car->script_Move->_transform, car->transform());
  EXPECT_EQ(car->script_Physics->rotationBody, car->transform()->Find("Body"));
}

TEST_F(CarRootTest, InitGivesEveryPartTheCarOnceUntilReset) {
  NCar_General* car = MakeCar();
  ASSERT_NE(car, nullptr);
  // The 5 has to match the number of parts PartsCar lists; another part there needs both vectors
  // longer.
  const std::vector<NCar_General*> none(5, nullptr), all(5, car);
  EXPECT_EQ(PartsCar(car), none) << "a new car is not initialised by being made";
  car->Init();
  EXPECT_EQ(PartsCar(car), all);

  // Without this, an Init that wrongly ran twice would leave the same values and go unnoticed.
  ForgetCar(car);
  car->Init();
  EXPECT_EQ(PartsCar(car), none) << "a second Init does nothing";

  // The parts are still null here, so finding the car in them again proves that the next Init did
  // its work.
  car->ResetInit();
  car->Init();
  EXPECT_EQ(PartsCar(car), all) << "after ResetInit the next Init runs again";
}

TEST_F(CarRootTest, ACarWithoutDecorOrPartsStillInitialisesAndForwards) {
  NCar_General* noDecor = MakeCar(/*withDecor=*/false);
  ASSERT_NE(noDecor, nullptr);
  EXPECT_EQ(noDecor->script_DecorController, nullptr);
  noDecor->Init();
  EXPECT_EQ(noDecor->script_Move->carGeneral, noDecor);
  noDecor->SetWhellSpeed(2.0f, 0.5f);  // the acceleration has nowhere to go: ignored

  // A bare root (no part set at all) must not trip over its missing parts either.
  NCar_General* bare = GameObject::Create("Bare")->AddComponent<NCar_General>();
  bare->Init();
  bare->SetWhellSpeed(1.0f, 1.0f);
  bare->SetWhellTire(3);
  bare->InitDraw();
  EXPECT_FALSE(bare->CheckTouchTool({0, 0, 0}, car::TOOL_TYPE::sprayer));
  bare->OnTouch_Down(nullptr, {});
  bare->SetTouchActive();
  EXPECT_TRUE(log.Contains("NCar_General:SetTouchActive:car 'Bare' has no touch object"));
  // The message was wanted, so it must not reach the error count in TearDown.
  log.Clear();
}

TEST_F(CarRootTest, TouchingTheCarCallsItsCallbackWithTheCar) {
  NCar_General* car = MakeCar();
  ASSERT_NE(car, nullptr);
  car->OnTouch_Down(car->script_TouchObject, {});  // no callback set: nothing happens
  std::vector<NCar_General*> touched;
  car->OnCarGeneral_TouchDown = [&](NCar_General* c) { touched.push_back(c); };

  auto* controller = GameObject::Create("Touch")->AddComponent<touch::TouchController>();
  controller->Init();
  // The controller is set up before the car asks to be watched, and the list is read only after
  // WaitListOperations; keep this order.
  car->SetTouchActive();
  controller->WaitListOperations();
  EXPECT_EQ(controller->GetWatchTouchObjects(), (std::vector<touch::TouchObject*>{car->script_TouchObject}));
  ASSERT_EQ(car->script_TouchObject->eventReceiverDown, car) << "the touch object reports to the car root";
  // Called through the touch object's receiver and not on the car directly, so the link set in the
  // template is exercised as well as the callback.
  car->script_TouchObject->eventReceiverDown->OnTouch_Down(car->script_TouchObject, {});
  EXPECT_EQ(touched, (std::vector<NCar_General*>{car}));
}
