/*
 * Keeps one rate dialog that is built hidden and reused for each request. Show stores the caller's
 * callback, which doubles as the open flag, and pauses the session timer. A star tap or the back
 * key leads to Hide, which releases both and delivers the answer, to the caller first and to the
 * report callback second. LayOut places and sizes the parts for the current orientation; it runs
 * when the orientation is set and again on Show, so the title's language is current.
 */
#include "service/ui/LayoutRateApp.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/templates/TemplateRegistry.h"
#include "engine/text/Languages.h"
#include "service/ui/AButton.h"
#include "service/ui/Layouts.h"
#include "service/ui/Locales.h"

namespace service {
namespace {

LayoutRateApp* gDialog = nullptr;

struct LanguageTitle {
  int language;
  RateAppTitle title;
};

constexpr RateAppTitle kEnglish{"Rate now!", 0.08f, 0.22f};

// Rows are found by number alone, so their order does not matter, but a number should appear once
// because the first match wins. A number with no row, such as the initial m_systemLanguage of 10,
// gets kEnglish.
const LanguageTitle kTitles[] = {
    {0, {"Beoordeel nou!", 0.08f, 0.22f}},       {1, {"قيم الآن", 0.08f, 0.22f}},
    {7, {"Hodnotit teď!", 0.08f, 0.22f}},        {14, {"Évaluer maintenant!", 0.08f, 0.22f}},
    {15, {"Jetzt bewerten!", 0.08f, 0.22f}},     {16, {"Βαθμολογήστε Τώρα!", 0.075f, 0.2f}},
    {20, {"Nilai sekarang!", 0.08f, 0.22f}},     {21, {"Vota adesso!", 0.08f, 0.22f}},
    {22, {"今すぐ評価してください!", 0.07f, 0.18f}}, {23, {"지금 평가!", 0.08f, 0.22f}},
    {26, {"Vurder nå!", 0.08f, 0.22f}},          {27, {"Oceń teraz!", 0.08f, 0.22f}},
    {28, {"Avalie agora!", 0.08f, 0.22f}},       {30, {"Оценить сейчас!", 0.08f, 0.22f}},
    {34, {"Califica ahora!", 0.08f, 0.22f}},     {36, {"อัตราในขณะนี้!", 0.08f, 0.22f}},
    {37, {"Şimdi oyla!", 0.08f, 0.22f}},         {38, {"Оцінити зараз!", 0.08f, 0.22f}},
    {40, {"现在就评价吧!", 0.08f, 0.22f}},        {41, {"現在就評價吧", 0.08f, 0.22f}},
};

// Per orientation: the panel, the title's height, the stars' spacing and their pictures' pixels per unit.
struct RateLayout {
  engine::Vector2 panel;
  float titleY;
  float starStep;
  float starPixelsPerUnit;
};
// The step must stay wider than a star, or the tap boxes would overlap: portrait stars are 90 /
// 600 = 0.15 wide with a step of 0.16, landscape stars 90 / 260 = 0.35 with a step of 0.4.
constexpr RateLayout kPortrait{{0.9f, 0.8f}, 0.1f, 0.16f, 600};
constexpr RateLayout kLandscape{{2.33f, 1.44f}, 0.21f, 0.4f, 260};
constexpr engine::Rect kStarRect{0, 0, 90, 86};

// Leaves z untouched, so a new layout cannot change the depth of a part.
void SetLocalXY(engine::Transform* t, float x, float y) {
  const engine::Vector3 at = t->localPosition();
  t->SetLocalPosition({x, y, at.z});
}

}  // namespace

ILayoutRateApp* LayoutRateApp::_this() { return gDialog; }
LayoutRateApp* LayoutRateApp::instance() { return gDialog; }

RateAppTitle LayoutRateApp::TitleFor(int _languageCode) {
  for (const LanguageTitle& row : kTitles)
    if (row.language == _languageCode) return row.title;
  return kEnglish;
}

EButtonResponse LayoutRateApp::ResponseForStars(int _stars) {
  return _stars >= 4 ? EButtonResponse::_YES : EButtonResponse::_NO;
}

LayoutRateApp* LayoutRateApp::Create() {
  if (gDialog) return gDialog;
  LayoutRateApp* dialog = ALayout::CreateLayout<LayoutRateApp>(kLayoutName, kPositionZ);
  if (!dialog) return nullptr;
  // Set before the registration below, which calls back into the dialog at once and runs its first
  // LayOut. Hiding comes after that, so the dialog is already laid out when it is first shown.
  gDialog = dialog;
  if (Layouts* layouts = Layouts::instance()) layouts->AddFrameSetOrientation(dialog);
  dialog->gameObject()->SetActive(false);
  return dialog;
}

void LayoutRateApp::OnDestroy() {
  // A dialog that is not the current one must not clear the pointer to the one that is.
  if (gDialog == this) gDialog = nullptr;
}

bool LayoutRateApp::Show(DL_OnButtonResponce _onButtonResponce) {
  if (IsPending()) return false;
  // Without a callback the dialog would not count as open: a no-op one stands in.
  mDL_onButtonResponce_RateApp = _onButtonResponce ? std::move(_onButtonResponce) : [](EButtonResponse) {};
  if (mDL_onPause) mDL_onPause(true);
  // The title follows the service language at once.
  if (Locales::mi_this) m_systemLanguage = Locales::mi_this->GetLanguage();
  // Update ignores the back key in this frame, so a press that is still reported as down when the
  // dialog opens does not close it at once.
  m_shownFrame = engine::Time::frameCount();
  Show();
  // SetLanguage is empty in this class, so a changed language reaches the title through this call.
  LayOut(m_isPortrait);
  return true;
}

void LayoutRateApp::Hide(EButtonResponse _eButtonResponse) {
  Hide();
  if (mDL_onPause) mDL_onPause(false);
  // The callback is moved out and the member cleared before the call, so IsPending() is already
  // false and the receiver may call Show again from inside its answer.
  DL_OnButtonResponce onAnswer = std::move(mDL_onButtonResponce_RateApp);
  mDL_onButtonResponce_RateApp = nullptr;
  if (onAnswer) onAnswer(_eButtonResponse);
  if (mDL_onReport) mDL_onReport(_eButtonResponse);
}

void LayoutRateApp::OnClick(AButton* _aButton) {
  if (!_aButton) return;
  // A star's place in the list is its rating: index 3 is the fourth star and gives _YES, index 2
  // is the third and gives _NO. A button on no star's object is ignored.
  for (int k = 0; k < static_cast<int>(mhl_spRenStars.size()); ++k) {
    if (mhl_spRenStars[k] && mhl_spRenStars[k]->gameObject() == _aButton->gameObject()) {
      Hide(ResponseForStars(k + 1));
      return;
    }
  }
}

void LayoutRateApp::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Back) && m_shownFrame != engine::Time::frameCount()) {
    Hide(EButtonResponse::_LAITER);
    // Skips AView::Update, so a dialog that has just been answered does no further work in this
    // frame.
    return;
  }
  AView::Update();
}

void LayoutRateApp::LayOut(bool portrait) {
  m_isPortrait = portrait;
  const RateLayout& l = portrait ? kPortrait : kLandscape;
  if (mh_spRenBG) {
    if (ISettingsSprites* sprites = Layouts::_getISettingsSprites()) mh_spRenBG->sprite = sprites->_rect_180_angle_0_pivol_center();
    mh_spRenBG->size = l.panel;
  }
  if (mh_boxBG) mh_boxBG->size = l.panel;
  if (mh_textTitle) {
    const RateAppTitle title = TitleFor(m_systemLanguage);
    mh_textTitle->text = title.text;
    mh_textTitle->language = engine::text::LanguageTagForSystemLanguage(m_systemLanguage);
    // The cast drops the fraction: a factor of 0.075 gives 37.5 and so a font size of 37.
    mh_textTitle->fontSize = static_cast<int>((portrait ? title.portrait : title.landscape) * 500);
    SetLocalXY(mh_textTitle->transform(), mh_textTitle->transform()->localPosition().x, l.titleY);
  }
  if (mh_spRenTitle) SetLocalXY(mh_spRenTitle->transform(), mh_spRenTitle->transform()->localPosition().x, l.titleY);
  if (mh_transObjStars) SetLocalXY(mh_transObjStars, mh_transObjStars->localPosition().x, 0);
  for (int k = 0; k < static_cast<int>(mhl_spRenStars.size()); ++k) {
    engine::SpriteRenderer* star = mhl_spRenStars[k];
    if (!star) continue;
    // Pictures are numbered from 1, so index 0 loads "1_on". When one is missing, the star keeps
    // its previous sprite but is still placed and given its tap box.
    const std::string path = std::string(kStarFolder) + std::to_string(k + 1) + "_on";
    engine::TexturePtr texture = engine::Resources::Load<engine::Texture>(path);
    if (texture) {
      star->sprite = engine::Sprite::Create(texture, kStarRect, {0.5f, 0.5f}, l.starPixelsPerUnit);
    } else {
      engine::Log::Error("LayoutRateApp", "LayOut", path + ": star picture missing");
    }
    // Centres the row on x = 0: the portrait step of 0.16 gives -0.32, -0.16, 0, 0.16 and 0.32.
    // The fixed 2 is the middle index of five stars and must change if their number does.
    SetLocalXY(star->transform(), k * l.starStep - 2 * l.starStep, star->transform()->localPosition().y);
    if (auto* box = star->gameObject()->GetComponent<engine::BoxCollider2D>())
      box->size = {kStarRect.width / l.starPixelsPerUnit, kStarRect.height / l.starPixelsPerUnit};
  }
}

void RegisterLayoutRateApp() {
  engine::TemplateRegistry::Register<LayoutRateApp>("LayoutRateApp")
      .Inherits("AView")
      .Field("mh_spRenBG", &LayoutRateApp::mh_spRenBG)
      .Field("mh_boxBG", &LayoutRateApp::mh_boxBG)
      .Field("mh_spRenTitle", &LayoutRateApp::mh_spRenTitle)
      .Field("mh_textTitle", &LayoutRateApp::mh_textTitle)
      .Field("mh_transObjStars", &LayoutRateApp::mh_transObjStars)
      .Field("mhl_spRenStars", &LayoutRateApp::mhl_spRenStars);
}

}  // namespace service
