/*
 * Plays two pop-ups in turn: Start creates both and shows the language list, whose close callback
 * passes the current language to the legal frame and shows it. Update lays both out again when the
 * screen turns.
 */
#include "service/ui/FrameLegalScene.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "service/ui/FrameLegal.h"
#include "service/ui/FrameSettingsLanguage.h"
#include "service/ui/Locales.h"

namespace service {

void FrameLegalScene::Start() {
  // Must come first: the lines below use Locales::mi_this without a check.
  Locales::Create();
  if (m_languageStart >= 0) Locales::mi_this->SetLanguageActive(m_languageStart);

  m_legal = FrameLegal::Create(transform());
  m_language = FrameSettingsLanguage::Create(transform());
  m_language->transform()->SetLocalPosition({0, 0, -1});
  LayOut();
  m_language->mDL_onHideFrameLanguage = [this] {
    m_language->Hide();
    m_legal->SetLanguage(Locales::mi_this->GetLanguage());
    m_legal->Show();
  };
  m_legal->SetLanguage(Locales::mi_this->GetLanguage());
  m_language->Show();
}

void FrameLegalScene::LayOut() {
  // A square screen counts as landscape.
  m_isLandscape = engine::Screen::width() >= engine::Screen::height();
  for (AFrame* frame : {static_cast<AFrame*>(m_language.get()), static_cast<AFrame*>(m_legal.get())}) {
    if (!frame) continue;
    if (m_isLandscape)
      frame->SetOrientationLandscape();
    else
      frame->SetOrientationPortrait();
  }
}

void FrameLegalScene::Update() {
  // A window turned on its side lays the pop-ups out again.
  if ((engine::Screen::width() >= engine::Screen::height()) != m_isLandscape) LayOut();
}

}  // namespace service
