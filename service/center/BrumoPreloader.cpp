/*
 * Brings up the service centre and then moves on to the game scene, through the fader when there
 * is one. Where a centre already exists at Start, the object is switched off and no scene is
 * loaded from here.
 */
#include "service/center/BrumoPreloader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/templates/TemplateRegistry.h"
#include "service/center/BrumoCenter.h"
#include "service/ui/Fader.h"

namespace service {

float BrumoPreloader::m_timeReStart = 1.0f;

void BrumoPreloader::Start() {
  if (BrumoCenter::_this()) {
    gameObject()->SetActive(false);
    return;
  }
  BrumoStarting();
}

void BrumoPreloader::BrumoStarting() {
  // The answer can arrive after this component has gone, so the callback tests this reference
  // before it touches a member.
  engine::Ref<engine::Component> alive(this);
  BrumoCenter::Create([this, alive](EBrumoResult result) {
    if (!alive) return;
    if (result != EBrumoResult::_ERROR) {
      LoadNextScena();
      return;
    }
    engine::Log::Error("FramePreloader: OnBrumoInsta: _eBrumoResult = _ERROR : attempt to enter the game");
    const float wait = m_timeReStart;
    m_timeReStart += 1.0f;
    // The pointer and the wait go in as parameters because a coroutine keeps those in its own
    // frame, while captures would die with the temporary lambda.
    StartRoutine("BrumoStarting", [](BrumoPreloader* self, float seconds) -> engine::Routine {
      co_await engine::Seconds{seconds};
      self->BrumoStarting();
    }(this, wait));
  });
}

void BrumoPreloader::LoadNextScena() {
  // Copied so that the fader's callback does not need this component to be alive.
  const int scene = gameSceneIndex;
  IFader* fader = Fader::_this();
  if (!fader) {
    engine::World::Get().LoadScene(scene);
    return;
  }
  fader->StartingTo50([scene] { engine::World::Get().LoadScene(scene); });
}

void RegisterPreloader() {
  engine::TemplateRegistry::Register<BrumoPreloader>("BrumoPreloader").Field("gameSceneIndex", &BrumoPreloader::gameSceneIndex);
}

}  // namespace service
