/*
 * Runs the two-card legal frame and builds it, together with the settings panel's missing pop-ups,
 * in code. A click on a card disables this frame, hands the role to the text pop-up and shows it;
 * when the pop-up has slid out it calls OnHideFrameDetails, which enables the cards again. Create
 * builds the objects first and calls Init last, because Init styles the cards and links the pop-up
 * back to its owner. The attach step then places the finished frame in the panel, and the register
 * step gives the template registry the names of these types and their fields.
 */
#include "service/ui/FrameLegal.h"

#include "engine/core/GameObject.h"
#include "engine/templates/TemplateRegistry.h"
#include "service/ui/ButtonSettingFrame.h"
#include "service/ui/FrameLegalParts.h"
#include "service/ui/FrameLegalScene.h"
#include "service/ui/FrameSettings.h"
#include "service/ui/FrameSettingsLanguage.h"
#include "service/ui/Frames.h"
#include "service/ui/LayoutSettings.h"
#include "service/ui/Locales.h"

namespace service {
namespace {

// Also the measure for the labels: SetLanguage lets a name take 90 % of this width, 0.801 units.
constexpr engine::Vector2 kButtonSize{0.89f, 0.2f};

}  // namespace

// Create has already run the pop-up's own Init once, so that Init has to bear being run again
// here.
void FrameLegal::Init() {
  mi_this = this;
  AFrame::Init();
  if (FrameLegalDetails* details = mc_frameLegalDetails.get()) {
    // Without this back pointer the pop-up would close by itself at the end of its slide, and the
    // cards disabled in OnClick would stay disabled.
    details->mi_frameLegal = this;
    details->Init();
  }
  Hide();
  for (std::size_t i = 0; i < mc_ysButtons.size(); ++i) mc_ysButtons[i].SetSprite(popup::CardSprite(), kButtonSize);
  for (auto& card : mc_ysButtons)
    if (card.m_spRen) card.m_spRen->color = popup::ActiveColor();
}

void FrameLegal::SetLanguage(int _languageID) {
  if (mc_frameLegalDetails) mc_frameLegalDetails->SetLanguage(_languageID);
  if (mh_textButtons[0]) mh_textButtons[0]->text = popup::Locale(kPrivacyKey);
  if (mh_textButtons[1]) mh_textButtons[1]->text = popup::Locale(kTermsKey);
  // A long name is shrunk to stay on its card.
  for (engine::TextMesh* label : mh_textButtons) {
    if (!label) continue;
    // Back to full size first, so that a short name does not keep the shrink of a longer one shown
    // before it.
    label->transform()->SetLocalScale({1, 1, 1});
    const float width = label->localSize().x, room = kButtonSize.x * 0.9f;
    // Both axes shrink alike to keep the letters' shape: a label 1.0 wide gets the scale 0.801. An
    // empty label has width 0 and never reaches the division.
    if (width > room) label->transform()->SetLocalScale({room / width, room / width, 1});
  }
}

void FrameLegal::SetOrientationPortrait() {
  if (mc_frameLegalDetails) mc_frameLegalDetails->SetOrientationPortrait();
  if (mh_transButtons) {
    // The cards keep their places inside the group, so the scale draws them together too: centres
    // at 0.15 and -0.15 land at -0.095 and -0.305.
    mh_transButtons->SetLocalPosition({0, -0.2f, 0});
    mh_transButtons->SetLocalScale({0.7f, 0.7f, 1});
  }
}

void FrameLegal::SetOrientationLandscape() {
  if (mc_frameLegalDetails) mc_frameLegalDetails->SetOrientationLandscape();
  if (mh_transButtons) {
    mh_transButtons->SetLocalPosition({0, 0, 0});
    mh_transButtons->SetLocalScale({1, 1, 1});
  }
}

// Opens on the cards even if a document was showing when the frame was last hidden. Hiding the
// pop-up directly does not call OnHideFrameDetails, so the frame has to enable itself here.
void FrameLegal::Show() {
  if (mc_frameLegalDetails) mc_frameLegalDetails->Hide();
  AFrame::Show();
  if (mc_buttonSettingFrame) mc_buttonSettingFrame->SetActiveTab(true);
  SetEnabled(true);
  m_isPause = false;
}

void FrameLegal::Hide() {
  if (mc_buttonSettingFrame) mc_buttonSettingFrame->SetActiveTab(false);
  m_isPause = true;
  // The pop-up is not a child of this frame and must be hidden on its own; it goes at once,
  // without its slide.
  if (mc_frameLegalDetails) mc_frameLegalDetails->Hide();
  AFrame::Hide();
}

void FrameLegal::OnClick(AButton* _aButton) {
  auto* setting = dynamic_cast<AButtonSetting*>(_aButton);
  if (!setting) return;
  const EButtonSettings role = setting->_eButton();
  if (role == EButtonSettings::_PRIVACY_POLISY || role == EButtonSettings::_TERMS_OF_USE) {
    // Without a pop-up the click on a card ends here and is not passed to the panel.
    if (!mc_frameLegalDetails) return;
    SetEnabled(false);  // the text pop-up takes the clicks until it closes
    // The type goes in before Show, so the text is loaded and the link placed by the time the
    // pop-up starts to slide in.
    mc_frameLegalDetails->SetType(role);
    mc_frameLegalDetails->Show();
    return;
  }
  // A callback that has been set takes the click whatever its role is; the panel singleton is only
  // the fallback, and it is spared buttons whose role is _NONE.
  if (mDL_onClickPanel)
    mDL_onClickPanel(_aButton);
  else if (LayoutSettings* panel = LayoutSettings::instance(); panel && role != EButtonSettings::_NONE)
    panel->OnClick(_aButton);
}

// Called by the pop-up when its closing slide is over, and it undoes the SetEnabled(false) of
// OnClick.
void FrameLegal::OnHideFrameDetails() {
  if (mc_frameLegalDetails) mc_frameLegalDetails->Hide();
  SetEnabled(true);
}

void FrameLegal::OnDestroy() {
  // A frame initialised later has already put itself in mi_this, and destroying the older one must
  // not clear that.
  if (mi_this == this) mi_this = nullptr;
}

// Creates the cards, their labels and the pop-up, then initialises the whole. It writes no label
// text itself; that comes from SetLanguage.
FrameLegal* FrameLegal::Create(engine::Transform* parent) {
  engine::GameObject* root = engine::GameObject::Create("FrameLegal", parent);
  auto* frame = root->AddComponent<FrameLegal>();
  frame->m_keyCategory = "legal";
  engine::GameObject* buttons = engine::GameObject::Create("Buttons", root->transform());
  frame->mh_transButtons = buttons->transform();
  const EButtonSettings roles[] = {EButtonSettings::_PRIVACY_POLISY, EButtonSettings::_TERMS_OF_USE};
  for (std::size_t i = 0; i < 2; ++i) {
    AButtonSetting* button = popup::MakeCardButton(i == 0 ? "ButPrivacy" : "ButTerms", buttons->transform(), roles[i],
                                                   frame->mc_ysButtons[i]);
    // Centres 0.3 apart with cards 0.2 high leave a gap of 0.1 between them.
    button->transform()->SetLocalPosition({0, i == 0 ? 0.15f : -0.15f, 0});
    frame->mmh_buttons[i] = button;
    frame->mh_textButtons[i] = popup::MakeText("Label", button->transform(), {0, 0, -0.01f}, 40, 0.02f);
  }
  // The text pop-up stands in front of the frame and of the panel around it.
  frame->mc_frameLegalDetails = FrameLegalDetails::Create(parent);
  frame->mc_frameLegalDetails->transform()->SetLocalPosition({0, 0, -0.5f});
  frame->Init();
  return frame;
}

// Does nothing without a panel or its frames. Each pop-up is built only where its pointer is still
// empty, so a repeated call does not add a second one.
void AttachLanguageAndLegalFrames(LayoutSettings* panel) {
  Frames* frames = panel ? panel->mc_frames : nullptr;
  if (!frames) return;
  engine::Transform* parent = panel->transform();
  if (!frames->mc_frameLegal) {
    FrameLegal* legal = FrameLegal::Create(parent);
    // In front of the panel's page, as its other frames stand.
    legal->transform()->SetLocalPosition({0, 0, -0.3f});
    frames->mc_frameLegal = legal;
    // The legal tab is the second entry, hence the size check; with fewer tabs the pointer stays
    // null and Show and Hide skip it. It is linked after Create, so the Hide inside Init does not
    // touch the tab.
    if (panel->ml_buttonFrame.size() > 1) legal->mc_buttonSettingFrame = panel->ml_buttonFrame[1];
    popup::SetLayerOfTree(legal->gameObject(), parent->gameObject()->layer());
    // The pop-up is the frame's sibling, so the call for the frame's tree does not reach it.
    popup::SetLayerOfTree(legal->mc_frameLegalDetails->gameObject(), parent->gameObject()->layer());
  }
  if (FrameSettings* settings = frames->mc_frameSettings; settings && !settings->mc_frameSettingsLanguage) {
    FrameSettingsLanguage* language = FrameSettingsLanguage::Create(parent);
    // At -1 it stands in front of both the legal frame (-0.3) and the legal text (-0.5), which
    // share this parent.
    language->transform()->SetLocalPosition({0, 0, -1});
    settings->mc_frameSettingsLanguage = language;
    popup::SetLayerOfTree(language->gameObject(), parent->gameObject()->layer());
  }
}

void RegisterLanguageAndLegalFrames() {
  using engine::TemplateRegistry;
  // Each string is given separately from its member pointer, so renaming a member in C++ leaves
  // the registered name as it was.
  TemplateRegistry::Register<ButtonSettingsLanguage>("ButtonSettingsLanguage")
      .Inherits("AButtonSetting")
      .Field("mh_sprBG", &ButtonSettingsLanguage::mh_sprBG)
      .Field("mh_sprFlag", &ButtonSettingsLanguage::mh_sprFlag)
      .Field("m_textName", &ButtonSettingsLanguage::m_textName);
  TemplateRegistry::Register<FrameSettingsLanguage>("FrameSettingsLanguage")
      .Inherits("AFrame")
      .Field("mh_transButBack", &FrameSettingsLanguage::mh_transButBack)
      .Field("mc_ysButBack", &FrameSettingsLanguage::mc_ysButBack)
      .Field("mc_ysBgFon", &FrameSettingsLanguage::mc_ysBgFon)
      .Field("mh_transListButtonsLanguages", &FrameSettingsLanguage::mh_transListButtonsLanguages)
      .Field("mc_buttonSettingsLanguage_OR", &FrameSettingsLanguage::mc_buttonSettingsLanguage_OR)
      .Field("mh_textTitle", &FrameSettingsLanguage::mh_textTitle);
  TemplateRegistry::Register<FrameLegalDetails>("FrameLegalDetails")
      .Inherits("AFrame")
      .Field("mh_transButBack", &FrameLegalDetails::mh_transButBack)
      .Field("mc_butBack", &FrameLegalDetails::mc_butBack)
      .Field("mc_ysButBack", &FrameLegalDetails::mc_ysButBack)
      .Field("mh_boxColliderScroll", &FrameLegalDetails::mh_boxColliderScroll)
      .Field("mc_ysBgFon", &FrameLegalDetails::mc_ysBgFon)
      .Field("mh_transScroll", &FrameLegalDetails::mh_transScroll)
      .Field("mh_transBody", &FrameLegalDetails::mh_transBody)
      .Field("mh_textBody", &FrameLegalDetails::mh_textBody)
      .Field("mh_transBodyLink", &FrameLegalDetails::mh_transBodyLink)
      .Field("mh_textBodyLink", &FrameLegalDetails::mh_textBodyLink)
      .Field("mc_ysLink", &FrameLegalDetails::mc_ysLink)
      .Field("mh_spRenLine", &FrameLegalDetails::mh_spRenLine);
  TemplateRegistry::Register<FrameLegal>("FrameLegal")
      .Inherits("AFrame")
      .Field("mh_transButtons", &FrameLegal::mh_transButtons)
      .Field("mc_frameLegalDetails", &FrameLegal::mc_frameLegalDetails);
  TemplateRegistry::Register<FrameLegalScene>("FrameLegalScene")
      .Field("m_languageStart", &FrameLegalScene::m_languageStart);
}

}  // namespace service
