/*
 * Asks whether to leave the game and gives the answer to the callback passed to Show. The exit
 * button answers _YES; the continue button and the back key both answer _LAITER, and all of them
 * end in Answer, which hides the dialog before the callback runs. Texts follow the device
 * language, and since their widths decide where the buttons stand, each change of text is followed
 * by a new layout. One dialog exists at a time, made by Create and held in gDialog.
 */
#include "service/ui/LayoutAppQuit.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/templates/TemplateRegistry.h"
#include "engine/text/Languages.h"
#include "platform/device/SystemLanguage.h"
#include "service/ui/AButton.h"
#include "service/ui/ColliderForMainCameraGames.h"
#include "service/ui/Layouts.h"

namespace service {
namespace {

LayoutAppQuit* gDialog = nullptr;
// The frame in which the back key last closed the dialog; -1 until that has happened.
long long gBackKeyClosedFrame = -1;

struct LanguageTexts {
  int language;
  AppQuitTexts texts;
};

constexpr AppQuitTexts kEnglish{"Exit the game.", "Are you sure you want to quit ?", "Exit", "Continue"};

// Each row holds the title, the question, the exit text and the continue text, in that order. The
// search goes by the number in the row, so gaps are allowed: 2 or 10 has no row and gets kEnglish.
const LanguageTexts kTexts[] = {
    {0, {"Verlaat die speletjie.", "Wil u regtig uitgaan ?", "uitgang", "voortgaan"}},
    {1, {"الخروج من اللعبة.", "هل أنت متأكد من أنك تريد الخروج ؟", "ىخرج", "استمر"}},
    {3, {"Выйсці з гульні.", "Вы ўпэўнены, што хочаце кінуць ?", "Выхад", "Працягнуць"}},
    {4, {"Излезте от играта.", "Сигурен ли си че искаш да напуснеш ?", "Изход", "продължи"}},
    {7, {"Ukončete hru.", "Jste si jisti, že chcete skončit ?", "Výstup", "Pokračovat"}},
    {8, {"Afslut spillet.", "Er du sikker på, at du vil afslutte ?", "Afslut", "Blive ved"}},
    {9, {"Verlaat het spel.", "Weet je zeker dat je wilt stoppen ?", "Uitgang", "Doorgaan"}},
    {11, {"Välju mängust.", "Kas olete kindel, et soovite lõpetada ?", "Välju", "Jätka"}},
    {13, {"Poistu pelistä.", "Oletko varma, että haluat lopettaa ?", "Poistu", "Jatkaa"}},
    {14, {"Quitte le jeu.", "Êtes-vous sûr de vouloir quitter ?", "Sortie", "Continuer"}},
    {15, {"Verlasse das Spiel.", "Sind Sie sicher, dass Sie aufhören wollen ?", "Ausgang", "Fortsetzen"}},
    {16, {"Έξοδος από το παιχνίδι.", "Είσαι σίγουρος ότι θέλεις να παραιτηθείς ?", "Εξοδος", "Να συνεχίσει"}},
    {17, {"צא מהמשחק.", "אתה בטוח שברצונך לפרוש ?", "יְצִיאָה", "לְהַמשִׁיך"}},
    {18, {"Lépjen ki a játékból.", "Biztosan ki szeretne lépni ?", "Kijárat", "Folytatni"}},
    {20, {"Keluar dari permainan.", "Anda yakin ingin berhenti ?", "Keluar", "Terus"}},
    {21, {"Esci dal gioco.", "Sei sicuro di voler uscire ?", "Uscita", "Continua"}},
    {22, {"ゲームを終了する.", "本当にやめる気 ?", "出口", "持続する"}},
    {23, {"게임을 종료하십시오.", "종료 하시겠습니까 ?", "출구", "잇다"}},
    {24, {"Iziet no spēles.", "Vai tiešām vēlaties atmest ?", "Izeja", "Turpināt"}},
    {26, {"Gå ut av spilletv.", "Vil du virkelig ut ?", "exit", "fortsette"}},
    {27, {"Wyjdź z gry.", "Czy na pewno chcesz zakończyć ?", "Wyjście", "v"}},
    {28, {"Saia do jogo.", "Você tem certeza que quer sair ?", "Saída", "Continuar"}},
    {29, {"Ieși din joc.", "Esti sigur ca vrei sa renunti ?", "Ieșire", "Continua"}},
    {30, {"Выход из игры.", "Вы действительно хотите выйти ?", "Выход", "Продолжить"}},
    {32, {"Ukončite hru.", "Si si isty ze chces skoncit ?", "VÝCHOD", "ďalej"}},
    {33, {"Zapustite igro.", "Si prepričan, da želiš odnehati ?", "Izhod", "Nadaljuj"}},
    {34, {"Sal del juego.", "Seguro que quieres salir ?", "Salida", "Continuar"}},
    {35, {"Lämna spelet.", "Är du säker på att du vill sluta ?", "Utgång", "Fortsätta"}},
    {36, {"ออกจากเกม.", "คุณต้องการออกไปข้างนอกจริงๆเหรอ ?", "ทางออก", "ดำเนิน"}},
    {37, {"Oyundan çıkın.", "Çıkmak istediğinden emin misin ?", "çıkış", "Devam et"}},
    {38, {"Вийти з гри.", "Ти впевнений що хочеш піти ?", "Вийти", "Продовжуй"}},
    {39, {"Thoát khỏi trò chơi.", "Bạn có chắc bạn muốn thoát khỏi ?", "Lối ra", "Tiếp tục"}},
    {40, {"退出游戏.", "你真的想出去吗 ?", "出口", "继续"}},
    {41, {"退出遊戲.", "你真的想出去嗎 ?", "出口", "繼續"}},
};

// Sizes per orientation: the panel, the fonts, where the texts stand (x in half panel widths) and the height
// of the buttons' touch areas.
struct QuitLayout {
  int title1Font, title2Font, buttonFont;
  float titleX, title1Y, title2Y;
  // continueX and quitGap also count in half panel widths, while the Y values are plain offsets
  // from the panel's position.
  float buttonY, continueX, quitGap;
  float colliderHeight;
};
// The portrait panel is 0.8 wide, so half is 0.4: the titles start 0.356 left of the panel's
// position, the continue button stands at 0.32 and the gap is 0.04.
constexpr QuitLayout kPortrait{55, 40, 37, -0.89f, 0.14f, 0.05f, -0.14f, 0.8f, 0.1f, 0.08f};
constexpr QuitLayout kLandscape{110, 80, 74, -0.82f, 0.3f, 0.1f, -0.32f, 0.8f, 0.2f, 0.15f};

// Show and Answer call this as a pair, with true and then false. Without a collider object it does
// nothing.
void SetGameBlocked(bool blocked) {
  if (IColliderForMainCameraGames* colliders = ColliderForMainCameraGames::_this()) colliders->SetFullScreen(blocked);
}

// The button and its touch box are matched by the game object they share. A missing box matches no
// button.
bool IsOn(const AButton* button, const engine::BoxCollider2D* box) {
  return button && box && button->gameObject() == box->gameObject();
}

// The card behind a button's text (its child "Bg", when the template has one) covers the touch area and reaches
// _padding past it, half on each side.
void FitButtonCard(engine::TextMesh* text, engine::Vector2 size, float _padding) {
  engine::Transform* card = text ? text->transform()->Find("Bg") : nullptr;
  engine::SpriteRenderer* renderer = card ? card->gameObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (!renderer) return;
  if (ISettingsSprites* sprites = Layouts::_getISettingsSprites()) renderer->sprite = sprites->_rect_180_angle_0_pivol_center();
  renderer->size = {size.x + _padding, size.y};
  const engine::Vector3 at = card->localPosition();
  // The text runs left from its own position, so the card is centred half a text width to the
  // left. With a width of 0.3 and a padding of 0.024 the card is 0.324 wide and reaches from
  // -0.312 to 0.012.
  card->SetLocalPosition({-size.x / 2, 0, at.z});
}

}  // namespace

ILayoutAppQuit* LayoutAppQuit::_this() { return gDialog; }
LayoutAppQuit* LayoutAppQuit::instance() { return gDialog; }

AppQuitTexts LayoutAppQuit::TextsFor(int _systemLanguage) {
  for (const LanguageTexts& row : kTexts)
    if (row.language == _systemLanguage) return row.texts;
  return kEnglish;
}

// Stays true for the rest of the frame in which the key closed the dialog, so other code that asks
// in that frame does not act on the same press.
bool LayoutAppQuit::IsTakingBackKey() {
  return (gDialog && gDialog->IsShown()) || gBackKeyClosedFrame == engine::Time::frameCount();
}

// Returns the existing dialog if there is one, and null if the layout could not be made. The
// dialog is switched off only after it has been set up and registered for orientation changes.
LayoutAppQuit* LayoutAppQuit::Create() {
  if (gDialog) return gDialog;
  LayoutAppQuit* dialog = ALayout::CreateLayout<LayoutAppQuit>(kLayoutName, kPositionZ);
  if (!dialog) return nullptr;
  gDialog = dialog;
  dialog->Init();
  if (Layouts* layouts = Layouts::instance()) layouts->AddFrameSetOrientation(dialog);
  dialog->gameObject()->SetActive(false);
  return dialog;
}

void LayoutAppQuit::OnDestroy() {
  if (gDialog == this) gDialog = nullptr;
}

void LayoutAppQuit::Init() {
  if (ISettingsSprites* sprites = Layouts::_getISettingsSprites()) mh_fon.SetSprite(sprites->_rect_180_angle_0_pivol_center());
  if (mh_spRenBg) {
    // The panel's position is recorded as the fixed point from which LayOut places the texts. If
    // the panel was not wired yet, LayOut calls Init again later.
    m_panelAt = mh_spRenBg->transform()->localPosition();
    m_panelAtKnown = true;
  }
}

bool LayoutAppQuit::IsShown() const { return gameObject()->activeSelf(); }

// A callback that is still waiting from an earlier Show is replaced without being called.
void LayoutAppQuit::Show(DL_OnButtonResponce _onButtonResponce) {
  mDL_onButtonResponce = std::move(_onButtonResponce);
  m_shownFrame = engine::Time::frameCount();
  Show();
  SetGameBlocked(true);
}

void LayoutAppQuit::Answer(EButtonResponse _eButtonResponse) {
  Hide();
  SetGameBlocked(false);
  // The callback is moved out and the member cleared before the call, so the callback may open the
  // dialog again with a new one without losing it. The explicit null is needed because a
  // moved-from std::function has no defined content.
  DL_OnButtonResponce onAnswer = std::move(mDL_onButtonResponce);
  mDL_onButtonResponce = nullptr;
  if (onAnswer) onAnswer(_eButtonResponse);
}

void LayoutAppQuit::OnClick(AButton* _aButton) {
  if (IsOn(_aButton, mh_boxButAppQuit))
    Answer(EButtonResponse::_YES);
  else if (IsOn(_aButton, mh_boxButContinue))
    Answer(EButtonResponse::_LAITER);
}

void LayoutAppQuit::Update() {
  // The key press that opened the dialog is not also the one that closes it.
  if (engine::Input::GetKeyDown(engine::KeyCode::Back) && m_shownFrame != engine::Time::frameCount()) {
    // Noted before Answer, so that a callback which asks IsTakingBackKey already gets true.
    gBackKeyClosedFrame = engine::Time::frameCount();
    Answer(EButtonResponse::_LAITER);
    // The base update is skipped, as the dialog is hidden by now and its callback has run.
    return;
  }
  AView::Update();
}

void LayoutAppQuit::SetLanguage(int /*_languageID*/) {
  // The dialog speaks the device's language, whatever the child chose for the service screens.
  const int systemLanguage = platform::SystemLanguage();
  const AppQuitTexts texts = TextsFor(systemLanguage);
  const std::string tag = engine::text::LanguageTagForSystemLanguage(systemLanguage);
  const std::pair<engine::TextMesh*, const char*> meshes[] = {{mh_textTitle1, texts.title1},
                                                              {mh_textTitle2, texts.title2},
                                                              {mh_textButAppQuit, texts.butAppQuit},
                                                              {mh_textButContinue, texts.butContinue}};
  for (const auto& [mesh, text] : meshes) {
    if (!mesh) continue;
    mesh->text = text;
    mesh->language = tag;
  }
  // Must come after the loop, as the layout measures the new texts.
  LayOut(!Layouts::IsPortrait(Layouts::_eScreenOrientation()));
}

void LayoutAppQuit::LayOut(bool landscape) {
  ILayout* layout = Layouts::_this();
  // All four texts and the panel are required, or nothing is placed; the touch boxes may be
  // absent.
  if (!layout || !mh_spRenBg || !mh_textTitle1 || !mh_textTitle2 || !mh_textButAppQuit || !mh_textButContinue) return;
  const QuitLayout& l = landscape ? kLandscape : kPortrait;
  const engine::Vector2 screen = layout->_screenFullSize();
  mh_fon.SetSize(screen);

  // In landscape the width follows the screen height: a height of 2 gives 2 * 0.6 * 1.666667,
  // about 2. The portrait panel has a fixed size.
  const engine::Vector2 panel = landscape ? engine::Vector2{screen.y * 0.6f * 1.666667f, 1} : engine::Vector2{0.80000013f, 0.48f};
  if (ISettingsSprites* sprites = Layouts::_getISettingsSprites()) mh_spRenBg->sprite = sprites->_rect_180_angle_0_pivol_center();
  mh_spRenBg->size = panel;
  if (!m_panelAtKnown) Init();
  const engine::Vector3 at = m_panelAt;
  const float hw = panel.x / 2;

  auto place = [](engine::TextMesh* mesh, float x, float y) {
    const float z = mesh->transform()->localPosition().z;
    mesh->transform()->SetLocalPosition({x, y, z});
  };
  mh_textTitle1->fontSize = l.title1Font;
  place(mh_textTitle1, at.x + l.titleX * hw, at.y + l.title1Y);
  // A long question is made smaller once, so it keeps clear of the panel's edges.
  mh_textTitle2->fontSize = l.title2Font;
  // Measured at the full font size set just above, so a reduction from an earlier layout does not
  // add up with this one.
  const float width = mh_textTitle2->localSize().x;
  // In portrait the limit is 0.8 * 0.8 = 0.64. A question 0.8 wide at size 40 gets 0.8 * 0.66 * 40
  // / 0.8 = 26.4, cut to 26, and so takes about 65 % of the panel.
  if (width > 0.8f * panel.x) mh_textTitle2->fontSize = static_cast<int>(panel.x * 0.66f * l.title2Font / width);
  place(mh_textTitle2, at.x + l.titleX * hw, at.y + l.title2Y);

  mh_textButContinue->fontSize = l.buttonFont;
  mh_textButAppQuit->fontSize = l.buttonFont;
  const float continueX = l.continueX * hw;
  // The exit button depends on this width, so the font size has to be set first. In portrait, a
  // continue text 0.2 wide puts the exit text at 0.32 - 0.2 - 0.04 = 0.08.
  const float continueWidth = mh_textButContinue->localSize().x;
  place(mh_textButContinue, continueX, at.y + l.buttonY);
  place(mh_textButAppQuit, continueX - continueWidth - l.quitGap * hw, at.y + l.buttonY);

  const std::pair<engine::TextMesh*, engine::BoxCollider2D*> buttons[] = {{mh_textButContinue, mh_boxButContinue},
                                                                         {mh_textButAppQuit, mh_boxButAppQuit}};
  for (const auto& [text, box] : buttons) {
    // The touch area is as wide as the text but has a fixed height, so a small font does not make
    // it lower. In portrait the padding is 0.6 * 0.04 = 0.024: each card reaches 0.012 into the
    // gap and 0.016 stays free.
    const engine::Vector2 size{text->localSize().x, l.colliderHeight};
    if (box) {
      box->size = size;
      box->offset = {-size.x / 2, 0};
    }
    // The cards take 60 % of the gap between the buttons, so they stay apart.
    FitButtonCard(text, size, 0.6f * l.quitGap * hw);
  }
}

// Binds the template's field names to the members. Each string must match the name used in the
// template data, so renaming a member does not call for a new string, while changing a string does
// call for new data.
void RegisterLayoutAppQuit() {
  engine::TemplateRegistry::Register<LayoutAppQuit>("LayoutAppQuit")
      .Inherits("AView")
      .Field("mh_fon", &LayoutAppQuit::mh_fon)
      .Field("mh_spRenBg", &LayoutAppQuit::mh_spRenBg)
      .Field("mh_textTitle1", &LayoutAppQuit::mh_textTitle1)
      .Field("mh_textTitle2", &LayoutAppQuit::mh_textTitle2)
      .Field("mh_textButAppQuit", &LayoutAppQuit::mh_textButAppQuit)
      .Field("mh_boxButAppQuit", &LayoutAppQuit::mh_boxButAppQuit)
      .Field("mh_textButContinue", &LayoutAppQuit::mh_textButContinue)
      .Field("mh_boxButContinue", &LayoutAppQuit::mh_boxButContinue);
}

}  // namespace service
