/*
 * Builds a grid of test buttons and turns each tap into a call on the service centre or the ads
 * interface. Start requests the service start-up through createCenterHook, and the answer in
 * OnBrumoResult creates and lays out the buttons. Update finds the button under the pointer, the
 * button plays its press, and OnClickUI runs the operation afterwards. The rate, interstitial and
 * quit-question operations hide the panel first, and their callbacks bring it back unless the run
 * is ending.
 */
#include "service/ui/UIBrumo.h"

#include <random>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/templates/Template.h"
#include "engine/templates/TemplateRegistry.h"
#include "service/api/AdsFacade.h"
#include "service/ui/Fader.h"
#include "service/ui/Layouts.h"

namespace service {

// Calling an empty std::function throws, so centerHook is tested before each call here. A null
// result means that no centre is running.
std::function<IBrumoCenter*()> UIBrumo::centerHook;
std::function<void(DL_OnBrumoResult)> UIBrumo::createCenterHook;

namespace {

UIBrumo* gPanel = nullptr;

using N = EButtonName;
// Stored column by column: column c, row r is entry c * 9 + r, so _RewardShow in column 2, row 2
// is entry 20. Keep nine entries per column, or the buttons after the change move to other cells.
constexpr EButtonName kNames[UIBrumo::m_rowCount * UIBrumo::m_colCount] = {
    // left column
    N::_RateApp, N::_RateAppGoto, N::_OpenSite, N::_MoreGames, N::_ShareLink, N::_ShareImage, N::_ChangeOrientation,
    N::_Setting, N::_,
    // middle column
    N::_BannerShow, N::_BannerHide, N::_BannerFonSet, N::_BannerFonColor, N::_BannerSetGravity, N::_InterShow, N::_,
    N::_, N::_,
    // right column
    N::_RewardIsReady, N::_RewardGetTime, N::_RewardShow, N::_RewardShowIgnory, N::_, N::_, N::_AppQuitTry,
    N::_AppQuit, N::_};

const char* ResponseName(EButtonResponse r) {
  switch (r) {
    case EButtonResponse::_YES: return "_YES";
    case EButtonResponse::_NO: return "_NO";
    case EButtonResponse::_LAITER: return "_LAITER";
    case EButtonResponse::_ESC: return "_ESC";
  }
  return "?";
}

// Returns a string, not a literal, because a value outside the enum is reported as its number.
std::string StatusName(EAdUnitStatus s) {
  switch (s) {
    case EAdUnitStatus::_NULL: return "_NULL";
    case EAdUnitStatus::_NOT_USED: return "_NOT_USED";
    case EAdUnitStatus::_LOADING: return "_LOADING";
    case EAdUnitStatus::_FAILED: return "_FAILED";
    case EAdUnitStatus::_WAIT_PERIOD: return "_WAIT_PERIOD";
    case EAdUnitStatus::_READY: return "_READY";
    case EAdUnitStatus::_SHOWED: return "_SHOWED";
    case EAdUnitStatus::_CLOSED: return "_CLOSED";
  }
  return std::to_string(static_cast<int>(s));
}

const char* Flag(bool b) { return b ? "True" : "False"; }

const char* kShareTitle = "Lavimo: come and play!";
const char* kShareLink = "https://lavimo.example/invite";

}  // namespace

UIBrumo* UIBrumo::_this() { return gPanel; }

const EButtonName (&UIBrumo::ButtonNames())[m_rowCount * m_colCount] { return kNames; }

// Steps through the six positions in a ring: TOP, TOP_RIGHT, BOTTOM_LEFT, BOTTOM, BOTTOM_RIGHT,
// TOP_LEFT, then TOP again.
EGravity UIBrumo::NextGravity(EGravity _eGravity) {
  switch (_eGravity) {
    case EGravity::TOP: return EGravity::TOP_RIGHT;
    case EGravity::BOTTOM: return EGravity::BOTTOM_RIGHT;
    case EGravity::TOP_LEFT: return EGravity::TOP;
    case EGravity::TOP_RIGHT: return EGravity::BOTTOM_LEFT;
    case EGravity::BOTTOM_LEFT: return EGravity::BOTTOM;
    case EGravity::BOTTOM_RIGHT: return EGravity::TOP_LEFT;
  }
  return EGravity::TOP;
}

// Swaps 1 with 3 and 2 with 4; a value outside 1 to 4, such as 0, gives 2.
int UIBrumo::NextOrientation(int _orientation) {
  switch (_orientation) {
    case 1: return 3;
    case 3: return 1;
    case 2: return 4;
    default: return 2;
  }
}

void UIBrumo::Start() {
  gPanel = this;
  // A camera set in the scene data wins. If this object has none either, mc_camera stays null and
  // Update ignores taps.
  if (!mc_camera) mc_camera = gameObject()->GetComponent<engine::Camera>();
  if (!createCenterHook) {
    engine::Log::Error("UIBrumo: Start: no service centre to start; the panel stays hidden");
    SetPanelActive(false);
    return;
  }
  auto create = [this] { createCenterHook([this](EBrumoResult r) { OnBrumoResult(r); }); };
  IFader* fader = Fader::_this();
  // The fade is used only when a centre already runs and a fader exists; create is then handed to
  // the fader. Otherwise start-up is requested at once.
  if ((centerHook && centerHook()) && fader)
    fader->BlackToTransparent(create);
  else
    create();
}

void UIBrumo::OnDestroy() {
  // Clears the pointer only if it is still ours, so a panel that started later stays registered.
  if (gPanel == this) gPanel = nullptr;
}

void UIBrumo::OnBrumoResult(EBrumoResult _eBrumoResult) {
  // Compares the pointer without reading a member, so an answer that arrives after OnDestroy is
  // dropped here.
  if (gPanel != this) return;
  if (_eBrumoResult == EBrumoResult::_ERROR) {
    SetPanelActive(false);
    return;
  }
  // A repeated answer must not build a second grid over the first.
  if (ml_buttonUI.empty()) CreateButtons();
  if (IBrumoCenter* center = centerHook ? centerHook() : nullptr) SetLanguage(center->GetLanguage());
}

void UIBrumo::SetPanelActive(bool active) { gameObject()->SetActive(active); }

void UIBrumo::CreateButtons() {
  engine::TemplateRef tmpl = engine::TemplateLibrary::Load(kButtonTemplate);
  if (!tmpl) {
    engine::Log::Error(std::string("UIBrumo: CreateButtons: button template '") + kButtonTemplate +
                       "' is missing or broken; no buttons");
    return;
  }
  for (int c = 0; c < m_colCount; ++c) {
    for (int r = 0; r < m_rowCount; ++r) {
      const EButtonName name = kNames[c * m_rowCount + r];
      // An empty cell gets no object, but its row still counts, so the buttons below it keep their
      // places.
      if (name == EButtonName::_) continue;
      engine::GameObject* copy = engine::Instantiate(tmpl, transform());
      UIButton* button = copy ? copy->GetComponent<UIButton>() : nullptr;
      if (!button) {
        engine::Log::Error(std::string("UIBrumo: CreateButtons: '") + kButtonTemplate + "' holds no UIButton");
        // The copy already exists when the missing UIButton is noticed, so it has to be destroyed
        // here.
        if (copy) engine::Destroy(copy, 0);
        return;
      }
      // Parks the copy above the grid, whose top edge is y = 1, until LayOut places it. Refresh
      // keeps the z of 1 and replaces x and y.
      copy->transform()->SetLocalPosition({0, 10, 1});
      // Columns become -1, 0 and 1, which centres the middle one on x = 0.
      ml_buttonUI.push_back(button->Init(c - 1, r, name));
    }
  }
  LayOut();
}

// Sizes the cells so that nine rows fill 2 units of height and three columns fill 2 * width /
// height. At 1920 x 1080 a cell is about 1.185 wide and 0.222 high. A screen without a size is
// skipped, since the divisions here and in Refresh need non-zero values.
void UIBrumo::LayOut() {
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  if (width <= 0 || height <= 0) return;
  const float w = width / height * 2 / 3;
  const float h = 2.0f / 9.0f;
  // Label narrowing: 1 on a landscape screen; 1080 x 1920 gives 1.78 * 1.1, about 1.96. A square
  // screen counts as portrait and gets 1.1.
  const float s = width > height ? 1.0f : height / width * 1.1f;
  for (UIButton* button : ml_buttonUI) button->Refresh(w, h, s);
  m_orientation = Layouts::DeviceOrientation();
}

// Only the settings button shows the language, as its number: 3 gives "Setting (3)".
void UIBrumo::SetLanguage(int _languageID) {
  for (UIButton* button : ml_buttonUI)
    if (button->me_buttonName == EButtonName::_Setting)
      button->SetLanguage("Setting (" + std::to_string(_languageID) + ")");
}

// Switches the camera and tap handling instead of the whole object, then reads the language again
// because it may have changed while the settings were open.
void UIBrumo::SettingSet(bool _isStatus) {
  m_isShowUI = _isStatus;
  if (mc_camera) mc_camera->SetEnabled(_isStatus);
  if (IBrumoCenter* center = centerHook ? centerHook() : nullptr) SetLanguage(center->GetLanguage());
}

void UIBrumo::Update() {
  // The primary pointer: the first finger on the screen (the mouse counts as finger 0), else a bare mouse.
  bool down = false;
  engine::Vector3 at{};
  if (engine::Input::touchCount() > 0) {
    const engine::Touch& touch = engine::Input::GetTouch(0);
    // Only the frame in which the finger lands counts, so holding or dragging does not click
    // again.
    down = touch.phase == engine::TouchPhase::Began;
    at = {touch.position.x, touch.position.y, 0};
  } else if (engine::Input::GetMouseButtonDown(0)) {
    down = true;
    at = engine::Input::mousePosition();
  }
  if (m_isShowUI && mc_camera && down) {
    // The colliders live in world space, so the screen point is converted first; z plays no part
    // in the 2D test.
    const engine::Vector3 world = mc_camera->ScreenToWorldPoint(at);
    if (engine::Collider2D* hit = engine::Physics2D::OverlapPoint({world.x, world.y}))
      if (UIButton* button = hit->gameObject()->GetComponent<UIButton>())
        button->Click([this](EButtonName name) { OnClickUI(name); });
  }
  const int stored = Layouts::_eScreenOrientation();
  const int actual = Layouts::DeviceOrientation();
  // A stored orientation of 0 is left alone. Otherwise a difference from the device's is passed to
  // the centre, if there is one, and the grid is fitted to the new screen shape.
  if (!ml_buttonUI.empty() && stored != 0 && stored != actual) {
    if (IBrumoCenter* center = centerHook ? centerHook() : nullptr) center->ChangeOrientation(actual);
    LayOut();
  }
}

void UIBrumo::OnClickUI(EButtonName _eButtonName) {
  // Both interfaces are looked up on every click. Without a centre nothing runs, not even the ads
  // buttons.
  IBrumoCenter* center = centerHook ? centerHook() : nullptr;
  IZerurEru* ads = AdsFacade::mi_this;
  if (!center) {
    engine::Log::Error(std::string("UIBrumo: OnClickUI: ") + ButtonNameText(_eButtonName) + ": no service centre");
    return;
  }
  auto needAds = [&]() {
    if (!ads) engine::Log::Error(std::string("UIBrumo: OnClickUI: ") + ButtonNameText(_eButtonName) + ": no ads");
    return ads != nullptr;
  };
  switch (_eButtonName) {
    case EButtonName::_: break;
    case EButtonName::_RateApp:
      // Hidden before the call, so that an answer given from inside RateApp is not undone by a
      // later hide.
      SetPanelActive(false);
      if (!center->RateApp([this](EButtonResponse r) {
            engine::Log::Info(std::string("BrumoUI: OnClickUI: _RateApp = ") + ResponseName(r));
            SetPanelActive(true);
          }))
        SetPanelActive(true);  // refused (already open, or no dialog): nothing will call back
      break;
    case EButtonName::_RateAppGoto: center->RateAppGotoMarket(); break;
    case EButtonName::_OpenSite: center->OpenSite(); break;
    case EButtonName::_MoreGames: center->MoreGames(); break;
    case EButtonName::_ShareLink: center->SharedLink(kShareTitle, kShareLink); break;
    case EButtonName::_ShareImage: center->SharedImage(kShareTitle, "lang_en", "png"); break;
    case EButtonName::_Setting:
      // The first callback reports the panel's visibility through SettingSet; the second only
      // logs.
      center->LoadScenaSetting([this](bool status) { SettingSet(status); },
                               [] { engine::Log::Info("BrumoGUI: OnSettingFinish: ... "); });
      break;
    case EButtonName::_ChangeOrientation:
      // The request is worked out from the stored orientation, so a stored 1 asks for 3.
      center->ChangeOrientation(NextOrientation(Layouts::_eScreenOrientation()));
      break;
    case EButtonName::_BannerShow:
      if (needAds()) ads->BannerShow();
      break;
    case EButtonName::_BannerHide:
      if (needAds()) ads->BannerHide();
      break;
    case EButtonName::_BannerFonSet:
      // The flag starts as false, so the first press sends true.
      m_isBannerBackgraund = !m_isBannerBackgraund;
      if (needAds()) ads->BannerSetFon(m_isBannerBackgraund);
      break;
    case EButtonName::_BannerFonColor: {
      static const engine::Color kColors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0.5f, 0.5f, 0.5f, 1},
                                              {1, 0.92156863f, 0.015686275f, 1}};
      // Static, so the generator is seeded once and continues its sequence between presses. The
      // distribution includes both ends, 0 and 4; a change in the number of colours must change
      // the 4 too.
      static std::mt19937 random{std::random_device{}()};
      if (needAds()) ads->BannerFonColor(kColors[std::uniform_int_distribution<int>(0, 4)(random)]);
      break;
    }
    case EButtonName::_BannerSetGravity:
      // Starts from BOTTOM, so the first press sends BOTTOM_RIGHT.
      m_bannerGravity = NextGravity(m_bannerGravity);
      if (needAds()) ads->BannerSetGravity(m_bannerGravity);
      break;
    case EButtonName::_InterShow:
      // Must come before the hide: without ads no callback would show the panel again.
      if (!needAds()) break;
      SetPanelActive(false);
      // The first callback only logs. The panel returns in the second, whatever status it reports.
      ads->InterstitialShow(
          [](bool b) { engine::Log::Info(std::string("BrumoGUI: OnClick: InterstitialShow: Before: status = ") + Flag(b)); },
          [this](EAdUnitStatus s) {
            engine::Log::Info("BrumoGUI: OnClick: InterstitialShow: OnClosed: status = " + StatusName(s));
            SetPanelActive(true);
          });
      break;
    case EButtonName::_RewardIsReady:
      if (needAds()) ads->RewardIsReady();
      break;
    case EButtonName::_RewardGetTime:
      if (needAds()) ads->RewardGetTimeToShowing();
      break;
    case EButtonName::_RewardShow:
      if (needAds())
        ads->RewardShow([](bool f, const std::string&, const std::string&) {
          engine::Log::Info(std::string("BrumoGUI: OnClick: OnRewardShow: _isFinish = ") + Flag(f));
        }, "keyTest", "valueTest");
      break;
    case EButtonName::_RewardShowIgnory:
      if (needAds())
        ads->RewardShowIgnore([](bool f, const std::string&, const std::string&) {
          engine::Log::Info(std::string("BrumoGUI: OnClick: RewardShowIgnore: _isFinish = ") + Flag(f));
        }, "keyTest", "valueTest");
      break;
    case EButtonName::_AppQuitTry:
      SetPanelActive(false);
      center->AppQuitTry([this](EButtonResponse r) {
        engine::Log::Info(std::string("BrumoGUI: OnClick: _AppQuitTry: _eButtonResponse = ") + ResponseName(r));
        // The centre is looked up again because the answer may come much later. If it is gone,
        // even _YES just brings the panel back.
        IBrumoCenter* c = centerHook ? centerHook() : nullptr;
        if (r == EButtonResponse::_YES && c)
          c->AppQuit();
        else
          SetPanelActive(true);
      });
      break;
    case EButtonName::_AppQuit: center->AppQuit(); break;
  }
}

// UIButton is registered here as well, because the button template that CreateButtons copies must
// hold one. Fields not listed, such as m_bannerGravity, keep their initial values from the header.
void RegisterUIBrumo() {
  engine::TemplateRegistry::Register<UIBrumo>("UIBrumo")
      .Field("mc_camera", &UIBrumo::mc_camera)
      .Field("m_isShowUI", &UIBrumo::m_isShowUI);
  engine::TemplateRegistry::Register<UIButton>("UIButton").Field("mh_text", &UIButton::mh_text);
}

}  // namespace service
