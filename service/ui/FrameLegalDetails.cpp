/*
 * Loads a legal document, lays it out with a link beneath it, and turns touches into either
 * scrolling or button clicks. The sizes depend on each other in one direction: the text and its
 * character size give the body height, that places the link, and the link's lower edge gives the
 * scroll limit. Any change to the text or layout must therefore be followed by PlaceLink before
 * the scroll position is clamped. Show and the back button each start a slide; the controls come
 * on only after the opening slide, and the closing slide ends by telling the owning frame, or by
 * hiding the pop-up when it has no owner.
 */
#include "service/ui/FrameLegalDetails.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/templates/TemplateRegistry.h"
#include "platform/device/WebOpener.h"
#include "service/ui/FrameLegalParts.h"
#include "service/ui/Layouts.h"
#include "service/ui/Locales.h"

namespace service {
namespace {

// The result is part of the resource path, so its spelling has to match the resource's name. Any
// role other than the terms counts as the privacy policy, as in TitleKey and DocumentUrl.
const char* RoleName(EButtonSettings type) {
  return type == EButtonSettings::_TERMS_OF_USE ? "_TERMS_OF_USE" : "_PRIVACY_POLISY";
}

const char* TitleKey(EButtonSettings type) {
  return type == EButtonSettings::_TERMS_OF_USE ? "legaltermsOfUse" : "legalprivacyPolicy";
}

// One address shared by all pop-ups. As a static inside the function it is built on first use, so
// it can be set at any moment of start-up.
std::string& Site() {
  static std::string site = "https://www.example.com";
  return site;
}

}  // namespace

// Trailing line breaks are cut before the empty check, so a file holding nothing else counts as
// missing, and blank lines at the end do not push the link down.
std::string FrameLegalDetails::DocumentText(EButtonSettings type, int languageId) {
  const std::string path = std::string(kTextFolder) + RoleName(type);
  std::string body = engine::Resources::LoadText(path);
  while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.pop_back();
  if (body.empty()) {
    engine::Log::Error("FrameLegalDetails", "DocumentText", path + ": the legal text is missing or empty");
    // The replacement is returned before the language check, so it has the same form in every
    // language.
    body = popup::Locale(TitleKey(type)) + "\n\n" + popup::Locale(kLinkKey) + ".";
    return body;
  }
  if (languageId == Locales::kEnglish) return body;
  // No translation: the document's name in this language heads the English text. A language without the name
  // in the locale file gets the English text alone (its first line is its English heading).
  const std::string title = popup::Locale(TitleKey(type));
  // Covers both an empty answer and the key itself coming back, so that a raw key is never shown
  // as a heading.
  if (title.empty() || title == TitleKey(type)) return body;
  return title + "\n(English)\n\n" + body;
}

// Trailing slashes are removed first, so "site//" and "site" both give "site/terms".
std::string FrameLegalDetails::DocumentUrl(EButtonSettings type, const std::string& site) {
  std::string base = site;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + (type == EButtonSettings::_TERMS_OF_USE ? "/terms" : "/policy");
}

void FrameLegalDetails::Init() {
  AFrame::Init();
  mc_ysBgFon.SetSprite(popup::FullScreenSprite(), popup::ScreenSize());
  // Starts fully transparent; the same renderer is handed to the slides that open and close the
  // pop-up.
  if (mc_ysBgFon.m_spRen) mc_ysBgFon.m_spRen->color = {0, 0, 0, 0};
  Hide();
}

// Loads the text in the current language, or in English while there is no Locales object.
// PlaceLink comes last because it measures the text just set. The scroll position is left alone;
// Show and Layout reset it.
void FrameLegalDetails::SetType(EButtonSettings _ebuttonType) {
  me_buttonType = _ebuttonType;
  if (mh_textBody)
    mh_textBody->text = DocumentText(_ebuttonType, Locales::mi_this ? Locales::mi_this->GetLanguage() : Locales::kEnglish);
  if (mh_textBodyLink) mh_textBodyLink->text = popup::Locale(kLinkKey);
  PlaceLink();
}

// Puts the link under the text, then sizes its touch area and underline. With the body's top at
// 0.8 and a height of 3, the link's centre goes to 0.8 - 3 - 0.21 = -2.41.
void FrameLegalDetails::PlaceLink() {
  if (!mh_transBodyLink) return;
  const float bodyHeight = mh_textBody ? mh_textBody->localSize().y * std::fabs(mh_textBody->transform()->localScale().y) : 0;
  const float bodyTop = mh_transBody ? mh_transBody->localPosition().y : m_visibleTop;
  engine::Vector3 p = mh_transBodyLink->localPosition();
  p.y = bodyTop - bodyHeight - kLinkGap;
  mh_transBodyLink->SetLocalPosition(p);
  const engine::Vector2 link = mh_textBodyLink ? mh_textBodyLink->localSize() : engine::Vector2{0.5f, 0.06f};
  // Adds a margin of 0.03 on each side of the link text, which makes it easier to hit.
  mc_ysLink.SetSize({link.x + 0.06f, link.y + 0.06f});
  if (mh_spRenLine) {
    mh_spRenLine->drawMode = engine::SpriteDrawMode::Sliced;
    // The line is 6 % of the text height but at least 0.004 thick: a text 0.06 high would give
    // 0.0036 and gets 0.004.
    mh_spRenLine->size = {link.x, std::max(link.y * 0.06f, 0.004f)};
    mh_spRenLine->transform()->SetLocalPosition({0, -link.y * 0.55f, 0});
  }
}

// For a link centre at -2.41 and a box 0.12 high, the bottom is -2.47 and the limit is -0.74 +
// 2.47 = 1.73. A document that fits gives a negative value, which becomes 0. When the link
// transform is set, mc_ysLink must have its renderer too.
float FrameLegalDetails::ScrollLimit() const {
  if (!mh_transBodyLink) return 0;
  const float linkBottom = mh_transBodyLink->localPosition().y - mc_ysLink.m_spRen->size.y / 2;
  // The last scroll position shows the link a gap above the bottom of the viewport.
  return std::max(0.0f, (m_visibleBottom + kLinkGap) - linkBottom);
}

float FrameLegalDetails::ScrollOffset() const { return mh_transScroll ? mh_transScroll->localPosition().y : 0; }

void FrameLegalDetails::SetScrollOffset(float offset) {
  if (!mh_transScroll) return;
  engine::Vector3 p = mh_transScroll->localPosition();
  // A larger offset moves the content up. ScrollLimit is never below 0, so the bounds given to
  // clamp are always in order.
  p.y = std::clamp(offset, 0.0f, ScrollLimit());
  mh_transScroll->SetLocalPosition(p);
}

void FrameLegalDetails::Show() {
  AFrame::Show();
  SetScrollOffset(0);
  m_isDragging = false;
  // Forgets any earlier press, so a finger already down when the pop-up opens cannot click a
  // button here by being lifted.
  m_pointerWasDown = false;
  // The scroll area and the back button stay off during the slide; the callback in IEShow turns
  // them on.
  if (mh_boxColliderScroll) mh_boxColliderScroll->SetEnabled(false);
  if (mh_transButBack) mh_transButBack->gameObject()->SetActive(false);
  RunFrameRoutine(IEShow());
}

engine::Routine FrameLegalDetails::IEShow() {
  return popup::Slide(MovingTransform(), mc_ysBgFon.m_spRen, true, kShowSpeed, [this] {
    if (mh_boxColliderScroll) mh_boxColliderScroll->SetEnabled(true);
    if (mh_transButBack) mh_transButBack->gameObject()->SetActive(true);
    OnShow();
  });
}

engine::Routine FrameLegalDetails::IEHide() {
  return popup::Slide(MovingTransform(), mc_ysBgFon.m_spRen, false, kHideSpeed, [this] {
    OnHide();
    // The owner hides this pop-up and takes clicks again itself. Calling only Hide here would
    // leave its cards disabled.
    if (mi_frameLegal)
      mi_frameLegal->OnHideFrameDetails();
    else
      Hide();
  });
}

// Closes at once and does not tell the owner, so whoever calls it directly must see to the owner's
// state.
void FrameLegalDetails::Hide() {
  if (mh_boxColliderScroll) mh_boxColliderScroll->SetEnabled(false);
  if (mh_transButBack) mh_transButBack->gameObject()->SetActive(false);
  m_isDragging = false;
  AFrame::Hide();
}

// The argument is not used: SetType asks Locales for the language, so Locales has to be switched
// before this call.
void FrameLegalDetails::SetLanguage(int /*_languageID*/) {
  // The shown document follows the language at once; the next one is read when it is chosen.
  SetType(me_buttonType);
}

// The text sizes are set first, then the link is placed from them, and only then is the scroll
// clamped. A change of orientation returns the document to its top.
void FrameLegalDetails::Layout(bool landscape) {
  m_isLandscape = landscape;
  const engine::Vector2 screen = popup::ScreenSize();
  const float xLeft = popup::XLeft();
  mc_ysBgFon.SetSize(screen * 1.02f);
  if (mh_transButBack) mh_transButBack->SetLocalPosition({xLeft + (landscape ? 0.15f : 0.12f), 0.88f, -0.3f});
  popup::SizeBackButton(mc_ysButBack, landscape ? 0.16f : 0.13f);
  if (mh_textBody) {
    // Lines about 0.062 (landscape) or 0.042 (portrait) of the screen's 2 units, wrapped at 84 % of its width.
    const float line = landscape ? 0.062f : 0.042f;
    // The size is divided by the font size so that the line height does not depend on it: 0.062 at
    // font size 28 gives about 0.022.
    mh_textBody->characterSize = line / static_cast<float>(mh_textBody->fontSize) * 10;
    mh_textBody->wrapWidth = 0.84f * screen.x;
  }
  if (mh_transBody) mh_transBody->SetLocalPosition({0, m_visibleTop, 0});
  if (mh_textBodyLink) mh_textBodyLink->characterSize = (landscape ? 0.075f : 0.055f) / mh_textBodyLink->fontSize * 10;
  if (mh_boxColliderScroll) {
    // Covers just the visible band: from -0.95 to 0.8 the height is 1.75 and the centre -0.075.
    mh_boxColliderScroll->size = {screen.x, m_visibleTop - m_visibleBottom};
    mh_boxColliderScroll->offset = {0, (m_visibleTop + m_visibleBottom) / 2};
  }
  PlaceLink();
  SetScrollOffset(0);
}

void FrameLegalDetails::SetOrientationPortrait() { Layout(false); }
void FrameLegalDetails::SetOrientationLandscape() { Layout(true); }

engine::Vector3 FrameLegalDetails::PointerWorld(engine::Vector2 screen) const {
  engine::Camera* camera = popup::ServiceCamera();
  // Without a service camera the touch is taken to be at the origin.
  return camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0}) : engine::Vector3{};
}

// Follows one finger from press to release. A press on the text away from any button becomes a
// drag; another press can become a click when it is lifted. While clicks are paused the gesture is
// dropped, so it cannot resume halfway.
void FrameLegalDetails::Update() {
  if (IsClickPaused()) {
    m_isDragging = false;
    m_pointerWasDown = false;
    return;
  }
  const std::vector<engine::Touch>& touches = engine::Input::touches();
  const engine::Touch* touch = nullptr;
  // Takes the first touch in the list unless finger 0 is there too: fingers 2, 0, 1 give finger 0,
  // while 2, 1 give finger 2.
  for (const engine::Touch& t : touches)
    if (!touch || t.fingerId == 0) touch = &t;
  if (!touch) return;
  const engine::Vector3 world = PointerWorld(touch->position);
  switch (touch->phase) {
    case engine::TouchPhase::Began:
      m_pointerWasDown = true;
      // A press on the link is left out although the link lies on the text; otherwise it would
      // start a drag and the link could never be clicked.
      if (!m_isDragging && mh_boxColliderScroll && mh_boxColliderScroll->OverlapPoint(world.xy()) &&
          !popup::ButtonAt(touch->position)) {
        m_isDragging = true;
        m_posStart_Y = world.y;
        m_posDown_Y = ScrollOffset();
      }
      break;
    case engine::TouchPhase::Ended:
      if (m_isDragging) {
        m_isDragging = false;  // a drag ends without a click, wherever it ends
      } else if (m_pointerWasDown) {
        // The button is looked up where the finger is lifted, not where it was pressed.
        if (AButton* button = popup::ButtonAt(touch->position)) {
          // The callback goes through this reference and checks it, so a click delivered after the
          // view is gone does nothing.
          engine::Ref<AView> self(this);
          button->Click([self](AButton* b) {
            if (AView* view = self.get()) view->OnClick(b);
          });
        }
      }
      m_pointerWasDown = false;
      break;
    case engine::TouchPhase::Canceled:
      m_isDragging = false;
      m_pointerWasDown = false;
      break;
    default:
      // Counted from the start of the drag, not from the last frame: from offset 0.3, a finger
      // moving from 0.1 to 0.5 gives 0.7. A finger that overshoots an end has to come back that
      // far before the content moves again.
      if (m_isDragging) SetScrollOffset(m_posDown_Y + (world.y - m_posStart_Y));
      break;
  }
}

void FrameLegalDetails::OnClick(AButton* _aButton) {
  auto* setting = dynamic_cast<AButtonSetting*>(_aButton);
  if (!setting) return;
  switch (setting->_eButton()) {
    case EButtonSettings::_BACK:
      // A second press on the back button during a slide must not start another one.
      if (IsAnimating()) return;
      if (mh_transButBack) mh_transButBack->gameObject()->SetActive(false);
      if (mh_boxColliderScroll) mh_boxColliderScroll->SetEnabled(false);
      m_isPause = true;
      RunFrameRoutine(IEHide());
      break;
    case EButtonSettings::_LEGAL_TO_LINK:
      // The pop-up stays open behind the opened page.
      platform::WebOpener::Open(DocumentUrl(me_buttonType, SiteAddress()));
      break;
    default:
      break;
  }
}

// Builds three levels: the root holds the backdrop, "Slide" the parts that move in and out, and
// "Content" the parts that also scroll. Text widths and the scroll area are not set here but in
// Layout.
FrameLegalDetails* FrameLegalDetails::Create(engine::Transform* parent) {
  engine::GameObject* root = engine::GameObject::Create("FrameLegalDetails", parent);
  auto* frame = root->AddComponent<FrameLegalDetails>();
  frame->m_keyCategory = "legal";
  engine::GameObject* background = engine::GameObject::Create("BgFon", root->transform());
  background->transform()->SetLocalPosition({0, 0, 0.05f});
  frame->mc_ysBgFon.m_spRen = background->AddComponent<engine::SpriteRenderer>();

  engine::GameObject* moving = engine::GameObject::Create("Slide", root->transform());
  // The backdrop stays outside this transform, so it does not travel with the page.
  frame->mh_trans = moving->transform();
  // A white page behind the text, and strips over its top and bottom ends that the text scrolls under.
  const auto sheet = [&](const char* name, float y, float height, float z) {
    engine::GameObject* go = engine::GameObject::Create(name, moving->transform());
    go->transform()->SetLocalPosition({0, y, z});
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = popup::FullScreenSprite();
    renderer->drawMode = engine::SpriteDrawMode::Sliced;
    renderer->size = {8, height};
    renderer->color = {0.97f, 0.97f, 0.95f, 1};
    return renderer;
  };
  sheet("Page", 0, 2, 0.04f);
  // The terms cancel so that the lower edge always falls on m_visibleTop: at 0.8 the strip is 1.2
  // high around 1.4 and runs from 0.8 to 2.0.
  sheet("TopStrip", 0.9f + 0.5f, 1.0f + (1 - frame->m_visibleTop) * 2 - 0.2f, -0.2f);
  // Its upper edge is m_visibleBottom. At z -0.2 both strips cover the text at 0, while the back
  // button at -0.3 stays in front of them.
  sheet("BottomStrip", frame->m_visibleBottom - 0.5f, 1.0f, -0.2f);

  engine::GameObject* scrollArea = engine::GameObject::Create("ScrollArea", moving->transform());
  frame->mh_boxColliderScroll = scrollArea->AddComponent<engine::BoxCollider2D>();
  engine::GameObject* content = engine::GameObject::Create("Content", moving->transform());
  frame->mh_transScroll = content->transform();
  frame->mh_textBody = popup::MakeText("Body", content->transform(), {0, frame->m_visibleTop, 0}, 28, 0.02f);
  // The anchor makes the body's y its top edge, which PlaceLink relies on when it subtracts the
  // height.
  frame->mh_textBody->anchor = engine::TextMesh::Anchor::UpperCenter;
  frame->mh_textBody->alignment = engine::TextMesh::Alignment::Left;
  frame->mh_textBody->color = {0.13f, 0.14f, 0.2f, 1};
  frame->mh_transBody = frame->mh_textBody->transform();

  AButtonSetting* link = popup::MakeCardButton("BodyLink", content->transform(), EButtonSettings::_LEGAL_TO_LINK, frame->mc_ysLink);
  frame->mc_ysLink.SetSprite(popup::FullScreenSprite(), {0.5f, 0.1f});
  frame->mc_ysLink.m_spRen->color = {0.97f, 0.97f, 0.95f, 1};
  frame->mh_transBodyLink = link->transform();
  frame->mh_textBodyLink = popup::MakeText("LinkText", link->transform(), {0, 0, -0.01f}, 36, 0.02f);
  frame->mh_textBodyLink->color = popup::ActiveColor();
  engine::GameObject* line = engine::GameObject::Create("Line", link->transform());
  frame->mh_spRenLine = line->AddComponent<engine::SpriteRenderer>();
  frame->mh_spRenLine->sprite = popup::FullScreenSprite();
  frame->mh_spRenLine->color = popup::ActiveColor();

  // Parented to the sliding part and not to the content, so the button stays in place while the
  // text scrolls.
  AButtonSetting* back = popup::MakeBackButton(moving->transform(), frame->mc_ysButBack);
  frame->mc_butBack = back;
  frame->mh_transButBack = back->transform();
  frame->Init();
  // Gives the pop-up a document from the start, so the link and the scroll limit rest on a real
  // text height.
  frame->SetType(EButtonSettings::_PRIVACY_POLISY);
  return frame;
}

// Takes effect at the next click on the link, since OnClick reads the address only then.
void FrameLegalDetails::SetSiteAddress(std::string site) { Site() = std::move(site); }
const std::string& FrameLegalDetails::SiteAddress() { return Site(); }

}  // namespace service
