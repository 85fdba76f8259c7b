// The level controller of the game scene: once the service layer exists it registers the long-lived
// controllers, creates the first level from its list of level templates, and between two levels destroys
// the old one, offers an interstitial advertisement and creates the next one a frame after the offer is over.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/templates/FieldCodec.h"
#include "service/api/BrumoTypes.h"
#include "shell/LevelType.h"

namespace toolkit {
class AudioController;
}
namespace touch {
class TouchController;
}
namespace car {
class NCarsManager;
}
namespace service {
class IZerurEru;
}

namespace shell {

class CameraController;
class CameraFadeController;
class GameMainClass;

class LevelPrefabController final : public engine::Component {
 public:
  static LevelPrefabController* instance;
  // curentLevel of the level destroyed last; None until the first one has been destroyed.
  static LEVEL_TYPE prevLevelType;
  // How the controller reaches the service layer: the centre's creation and the advertisement façade. The game
  // keeps the service layer's own; tests put fakes here to give the answers the real ones never give.
  static void (*createBrumoCenter)(service::DL_OnBrumoResult onResult);
  static service::IZerurEru* (*zerurEru)();

  // Scene data.
  LEVEL_TYPE startFrom = LEVEL_TYPE::Menu;
  bool isLoadFromAwake = true;
  // Paths of the level templates, each loaded when a level is first chosen: a broken one is left out (logged
  // once) and the others still run. The first that loads is the fallback.
  std::vector<std::string> list_GamesMainPrefabs;
  toolkit::AudioController* mc_audioController = nullptr;
  touch::TouchController* mc_touchController = nullptr;
  CameraController* mc_cameraController = nullptr;
  CameraFadeController* mc_cameraFadeController = nullptr;
  car::NCarsManager* mc_carsManager = nullptr;

  LEVEL_TYPE levelType = LEVEL_TYPE::None;  // the level being created

  void Awake() override;
  void OnDestroy() override;

  // Destroys currentContainer (may be null) and creates the level `type`.
  void CreateLevel(LEVEL_TYPE type, GameMainClass* currentContainer);

  // The template for a level: the first whose curentLevel matches, else the first of the list that loads;
  // null when none loads. Loads the list in order only as far as it needs to.
  engine::TemplateRef ChooseTemplate(LEVEL_TYPE type) const;

 private:
  void OnBrumoCreate();
  void Pull();

  // The level template at a path of the list; null, with one error naming it, when it does not load.
  engine::TemplateRef LoadLevelTemplate(const std::string& path) const;

  bool m_isFirst = true;
  mutable std::vector<std::string> m_brokenLevels;  // paths already reported as left out
};

void RegisterLevelPrefabController();

}  // namespace shell
