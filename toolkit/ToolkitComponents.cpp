#include "toolkit/ToolkitComponents.h"

#include <string>

#include "engine/anim/AnimationCurveField.h"
#include "engine/templates/TemplateRegistry.h"
#include "view/ObjecAutoScaler.h"
#include "toolkit/ButtonGeneral.h"
#include "toolkit/ButtonGeneral_Animation.h"
#include "toolkit/ButtonGeneral_IdleAnimation.h"
#include "toolkit/ObjectAnimation.h"
#include "toolkit/ObjectPosition.h"
#include "toolkit/PanelPosition.h"
#include "toolkit/PopUp_Button.h"
#include "toolkit/PopUp_General.h"
#include "toolkit/PopUp_Manager.h"
#include "toolkit/SoundTypeNames.h"
#include "toolkit/UIScroll_Content.h"
#include "toolkit/UIScroll_Controller.h"
#include "toolkit/UIScroll_Scroller.h"

namespace engine {

#define LAVIMO_NAMES(E) \
  template <>           \
  struct EnumNames<E> { \
    static constexpr std::pair<const char*, E> kNames[] =

using MT = toolkit::ObjectPosition::MARGIN_TYPE;
LAVIMO_NAMES(MT){{"None", MT::None},         {"Left", MT::Left},           {"Right", MT::Right},
                 {"Top", MT::Top},           {"Bottom", MT::Bottom},       {"Top_left", MT::Top_left},
                 {"Top_right", MT::Top_right}, {"Bottom_left", MT::Bottom_left}, {"Bottom_right", MT::Bottom_right},
                 {"Center", MT::Center}};
};

LAVIMO_NAMES(toolkit::ObjectPosition::CAMERA_TYPE){{"ui", toolkit::ObjectPosition::CAMERA_TYPE::ui},
                                                   {"main", toolkit::ObjectPosition::CAMERA_TYPE::main}};
};

LAVIMO_NAMES(toolkit::ObjectPosition::VISIBLE_TYPE){{"show", toolkit::ObjectPosition::VISIBLE_TYPE::show},
                                                    {"hide", toolkit::ObjectPosition::VISIBLE_TYPE::hide}};
};

using OA = toolkit::ObjectAnimation;
LAVIMO_NAMES(OA::OBJECT_ACTION){
    {"none", OA::OBJECT_ACTION::none}, {"show", OA::OBJECT_ACTION::show}, {"hide", OA::OBJECT_ACTION::hide}};
};
LAVIMO_NAMES(OA::SHOW_TYPE){{"position", OA::SHOW_TYPE::position}, {"scale", OA::SHOW_TYPE::scale}};
};
LAVIMO_NAMES(OA::OBJECT_STATE){{"hide", OA::OBJECT_STATE::hide},
                               {"show_progress", OA::OBJECT_STATE::show_progress},
                               {"show", OA::OBJECT_STATE::show},
                               {"hide_progress", OA::OBJECT_STATE::hide_progress}};
};

using PP = toolkit::PanelPosition;
LAVIMO_NAMES(PP::SIZE_TYPE){{"Camera", PP::SIZE_TYPE::Camera}, {"Fixed", PP::SIZE_TYPE::Fixed}};
};
LAVIMO_NAMES(PP::ALIGMENT_TYPE){{"none", PP::ALIGMENT_TYPE::none},
                                {"left", PP::ALIGMENT_TYPE::left},
                                {"center", PP::ALIGMENT_TYPE::center},
                                {"right", PP::ALIGMENT_TYPE::right},
                                {"width", PP::ALIGMENT_TYPE::width}};
};

LAVIMO_NAMES(toolkit::ButtonGeneral::CLICK_TYPE){{"up", toolkit::ButtonGeneral::CLICK_TYPE::up},
                                                 {"down", toolkit::ButtonGeneral::CLICK_TYPE::down}};
};

using IS = toolkit::ButtonGeneral_IdleAnimation::IDLE_SIDE;
LAVIMO_NAMES(IS){{"none", IS::none}, {"center", IS::center}, {"x", IS::x}, {"y", IS::y}, {"random", IS::random}};
};

using PBT = toolkit::PopUp_Button::BUTTON_TYPE;
LAVIMO_NAMES(PBT){{"close", PBT::close},     {"menu", PBT::menu},       {"resume", PBT::resume},
                  {"next", PBT::next},       {"restart", PBT::restart}, {"shop", PBT::shop}};
};

using SD = toolkit::UIScroll_Scroller::SCROLL_DIRECTION;
LAVIMO_NAMES(SD){{"horisontal", SD::horisontal}, {"verticl", SD::verticl}};
};

#undef LAVIMO_NAMES

namespace toolkit_detail {
// Reads one optional member of a JSON object into `field`; false after ctx.Fail.
template <class M>
bool Member(const JsonView& v, const char* key, M& field, ParseContext& ctx) {
  const JsonView m = v.get(key);
  if (!m.exists()) return true;
  typename FieldCodec<M>::Parsed parsed{};
  if (!FieldCodec<M>::Parse(m, parsed, ctx)) return false;
  FieldCodec<M>::Apply(field, parsed, InstanceContext(nullptr));
  return true;
}
}  // namespace toolkit_detail

// {"speedValue": 2, "delay": 0.5, "easeType": "OutBack"}; missing members keep their defaults.
template <>
struct FieldCodec<toolkit::ObjectPositionAnimation_ActionStruct> {
  using Parsed = toolkit::ObjectPositionAnimation_ActionStruct;
  static bool Parse(const JsonView& v, Parsed& out, ParseContext& ctx) {
    if (!v.isObject()) return ctx.Fail("expected {speedValue, delay, easeType}, got " + detail::Describe(v)), false;
    return toolkit_detail::Member(v, "speedValue", out.speedValue, ctx) &&
           toolkit_detail::Member(v, "delay", out.delay, ctx) &&
           toolkit_detail::Member(v, "easeType", out.easeType, ctx);
  }
  static void Apply(Parsed& field, const Parsed& p, const InstanceContext&) { field = p; }
};

// {"soundType": "button", "isPlayOnce": true}.
template <>
struct FieldCodec<toolkit::ObjectPositionAnimation_SoundStruct> {
  using Parsed = toolkit::ObjectPositionAnimation_SoundStruct;
  static bool Parse(const JsonView& v, Parsed& out, ParseContext& ctx) {
    if (!v.isObject()) return ctx.Fail("expected {soundType, isPlayOnce}, got " + detail::Describe(v)), false;
    return toolkit_detail::Member(v, "soundType", out.soundType, ctx) &&
           toolkit_detail::Member(v, "isPlayOnce", out.isPlayOnce, ctx);
  }
  static void Apply(Parsed& field, const Parsed& p, const InstanceContext&) { field = p; }
};

}  // namespace engine

namespace toolkit {

void RegisterToolkitComponents() {
  using engine::TemplateRegistry;
  // The narrow-screen scaler below the toolkit scales a placement's show offset through this.
  shell::ObjecAutoScaler::showOffsetScaler = [](engine::GameObject& placement, float k) {
    ObjectPosition* position = placement.GetComponent<ObjectPosition>();
    if (!position) return false;
    position->showOffset *= k;
    return true;
  };
  TemplateRegistry::Register<ObjectPosition>("ObjectPosition")
      .Field("_transform", &ObjectPosition::_transform)
      .Field("script_objectSizeGetter", &ObjectPosition::script_objectSizeGetter)
      .Field("useCameraType", &ObjectPosition::useCameraType)
      .Field("showMarginType", &ObjectPosition::showMarginType)
      .Field("hideMarginType", &ObjectPosition::hideMarginType)
      .Field("showOffset", &ObjectPosition::showOffset)
      .Field("hideOffset", &ObjectPosition::hideOffset)
      .Field("startVisibleType", &ObjectPosition::startVisibleType)
      .Field("isLocal", &ObjectPosition::isLocal);
  TemplateRegistry::Register<ObjectAnimation>("ObjectAnimation")
      .Field("script_ObjectPosition", &ObjectAnimation::script_ObjectPosition)
      .Field("startButtonAction", &ObjectAnimation::startButtonAction)
      .Field("showType", &ObjectAnimation::showType)
      .Field("showStruct", &ObjectAnimation::showStruct)
      .Field("hideStruct", &ObjectAnimation::hideStruct)
      .Field("isLocal", &ObjectAnimation::isLocal)
      .Field("showSoundStruct", &ObjectAnimation::showSoundStruct)
      .Field("hideSoundStruct", &ObjectAnimation::hideSoundStruct);
  TemplateRegistry::Register<PanelPosition>("PanelPosition")
      .Field("sizeType", &PanelPosition::sizeType)
      .Field("fixedSize", &PanelPosition::fixedSize)
      .Field("aligmentType", &PanelPosition::aligmentType)
      .Field("isLocalPos", &PanelPosition::isLocalPos)
      .Field("isUseAutoScale", &PanelPosition::isUseAutoScale)
      .Field("leftMargin", &PanelPosition::leftMargin)
      .Field("rightMargin", &PanelPosition::rightMargin)
      .Field("distanceBetween_Min", &PanelPosition::distanceBetween_Min)
      .Field("distanceBetween_Max", &PanelPosition::distanceBetween_Max)
      .Field("list_OSG", &PanelPosition::list_OSG);
  TemplateRegistry::Register<ButtonGeneral>("ButtonGeneral")
      .Field("clickType", &ButtonGeneral::clickType)
      .Field("soundTypeTap", &ButtonGeneral::soundTypeTap)
      .Field("script_Animation", &ButtonGeneral::script_Animation)
      .Field("script_TouchObject", &ButtonGeneral::script_TouchObject)
      .Field("script_ObjectAnimation", &ButtonGeneral::script_ObjectAnimation);
  TemplateRegistry::Register<ButtonGeneral_Animation>("ButtonGeneral_Animation")
      .Field("containerTransform", &ButtonGeneral_Animation::containerTransform)
      .Field("touchDownCurve", &ButtonGeneral_Animation::touchDownCurve)
      .Field("script_IdleAnimation", &ButtonGeneral_Animation::script_IdleAnimation)
      .Field("touchScaleKoeff", &ButtonGeneral_Animation::touchScaleKoeff)
      .Field("animationCurveKoeff", &ButtonGeneral_Animation::animationCurveKoeff);
  TemplateRegistry::Register<ButtonGeneral_IdleAnimation>("ButtonGeneral_IdleAnimation")
      .Field("idleTransform", &ButtonGeneral_IdleAnimation::idleTransform)
      .Field("idleKoeff", &ButtonGeneral_IdleAnimation::idleKoeff)
      .Field("idleSpeed", &ButtonGeneral_IdleAnimation::idleSpeed)
      .Field("idleCurve", &ButtonGeneral_IdleAnimation::idleCurve)
      .Field("stopSpeed", &ButtonGeneral_IdleAnimation::stopSpeed)
      .Field("stopCurve", &ButtonGeneral_IdleAnimation::stopCurve)
      .Field("idleSideStart", &ButtonGeneral_IdleAnimation::idleSideStart);
  TemplateRegistry::Register<PopUp_Button>("PopUp_Button").Inherits("ButtonGeneral").Field("buttonType", &PopUp_Button::buttonType);
  TemplateRegistry::Register<PopUp_General>("PopUp_General")
      .Field("script_objectSizeGetter", &PopUp_General::script_objectSizeGetter)
      .Field("fadeSpriteRenderer", &PopUp_General::fadeSpriteRenderer)
      .Field("popupContainerTransform", &PopUp_General::popupContainerTransform)
      .Field("list_PopUpButtons", &PopUp_General::list_PopUpButtons);
  TemplateRegistry::Register<PopUp_Manager>("PopUp_Manager");
  TemplateRegistry::Register<UIScroll_Content>("UIScroll_Content")
      .Field("_transform", &UIScroll_Content::_transform)
      .Field("contentPointTR", &UIScroll_Content::contentPointTR)
      .Field("contentPointBL", &UIScroll_Content::contentPointBL);
  TemplateRegistry::Register<UIScroll_Scroller>("UIScroll_Scroller")
      .Field("scrollDirection", &UIScroll_Scroller::scrollDirection)
      .Field("steepUpdate", &UIScroll_Scroller::steepUpdate)
      .Field("extraScrollLen", &UIScroll_Scroller::extraScrollLen)
      .Field("autoScrollSpeed", &UIScroll_Scroller::autoScrollSpeed)
      .Field("backScrollSpeed", &UIScroll_Scroller::backScrollSpeed);
  TemplateRegistry::Register<UIScroll_Controller>("UIScroll_Controller")
      .Field("areaBorderTR", &UIScroll_Controller::areaBorderTR)
      .Field("areaBorderBL", &UIScroll_Controller::areaBorderBL)
      .Field("colliderTouchArea", &UIScroll_Controller::colliderTouchArea)
      .Field("sScroller", &UIScroll_Controller::sScroller)
      .Field("sContent", &UIScroll_Controller::sContent);
}

}  // namespace toolkit
