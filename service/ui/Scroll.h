// Drags a column of content up and down inside a viewport (the legal texts): the content follows the finger
// while its bottom is still below the viewport going up, or its top still above its start going down.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace service {

class IScroll {
 public:
  virtual ~IScroll() = default;
  virtual void SetPositionDefault(engine::Transform* _transMaxDown) = 0;
  virtual void ResetPosition(engine::Transform* _transMaxDown) = 0;
  virtual void Down(float _posStart_Y) = 0;
  virtual void Moving(float _posY) = 0;
};

class Scroll final : public engine::Component, public IScroll {
 public:
  static constexpr float kBottomMargin = 0.21f;
  static constexpr float kTopLocalY = 2;

  // Scene data.
  engine::Transform* mh_transFrameLegalDetails = nullptr;  // the viewport's reference
  engine::Transform* mh_transScroll = nullptr;             // the content

  // Content at local y 0 / at local y 2, with the marker of the content's bottom.
  void SetPositionDefault(engine::Transform* _transMaxDown) override;
  void ResetPosition(engine::Transform* _transMaxDown) override;
  // The finger's world y at touch-down.
  void Down(float _posStart_Y) override;
  // The finger's world y now. One move may overshoot a limit; the next move that way is refused.
  void Moving(float _posY) override;

 private:
  void SetContentY(float y);
  engine::Transform* m_transMaxDown = nullptr;
  float m_posStart_Y = 0;
  float m_posDown_Y = 0;
};

void RegisterScroll();

}  // namespace service
