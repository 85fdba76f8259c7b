// Between an own-network advertisement client (service/ads, LoaderAdUnit) and the service screen that shows it:
// the screen reads the client's pictures and texts and tells it what the child did; the client passes that on
// to its unit.
#pragma once

#include <memory>
#include <string>

#include "service/api/BrumoTypes.h"

namespace engine {
class Texture;
}

namespace service {

class IOnLoaderAdUnit {
 public:
  virtual ~IOnLoaderAdUnit() = default;
  virtual const std::string& GetTitle() const = 0;
  virtual const std::string& GetDescription() const = 0;
  virtual std::shared_ptr<engine::Texture> GetIcon() const = 0;
  virtual std::shared_ptr<engine::Texture> GetScreen() const = 0;
  virtual std::shared_ptr<engine::Texture> GetScreenOnly() const { return nullptr; }
  // What the screen saw, for the unit.
  virtual void OnScreenShowing() = 0;
  virtual void OnScreenClicked() = 0;
  virtual void OnScreenClosed() = 0;
  virtual void OnScreenDestroy() = 0;
};

// One screen a kind (banner, interstitial, reward), made once.
class ILayoutAdScreen {
 public:
  virtual ~ILayoutAdScreen() = default;
  // Shows the client's pictures; timeShow: seconds before the close button works (0: at once). A redirect
  // click with a non-empty _urlClick reports OnScreenClicked; the close button OnScreenClosed, then
  // OnScreenDestroy.
  virtual void Show(IOnLoaderAdUnit* _loader, const std::string& _urlClick, int _timeShow) = 0;
  virtual void Hide() = 0;
  // The client is going: the screen drops it without reporting (and hides when it was showing it).
  virtual void Forget(IOnLoaderAdUnit* _loader) = 0;
  virtual void SetGravity(EGravity) {}
};

}  // namespace service
