/*
 * Moves the content's local y with the finger: Down records where finger and content start, and
 * each Moving call places the content relative to that pair.
 */
#include "service/ui/Scroll.h"

#include "engine/templates/TemplateRegistry.h"

namespace service {

void Scroll::SetContentY(float y) {
  if (!mh_transScroll) return;
  const engine::Vector3 p = mh_transScroll->localPosition();
  mh_transScroll->SetLocalPosition({p.x, y, p.z});
}

void Scroll::SetPositionDefault(engine::Transform* _transMaxDown) {
  m_transMaxDown = _transMaxDown;
  SetContentY(0);
}

void Scroll::ResetPosition(engine::Transform* _transMaxDown) {
  m_transMaxDown = _transMaxDown;
  SetContentY(kTopLocalY);
}

void Scroll::Down(float _posStart_Y) {
  m_posStart_Y = _posStart_Y;
  m_posDown_Y = mh_transScroll ? mh_transScroll->localPosition().y : 0;
}

void Scroll::Moving(float _posY) {
  if (!mh_transScroll) return;
  bool allowed = false;
  // A finger back at exactly its starting height matches neither branch, so the content stays
  // where the last move put it.
  if (_posY > m_posStart_Y) {
    allowed = m_transMaxDown && mh_transFrameLegalDetails &&
              m_transMaxDown->position().y - kBottomMargin < mh_transFrameLegalDetails->position().y;
  } else if (_posY < m_posStart_Y) {
    allowed = mh_transScroll->localPosition().y > kTopLocalY;
  }
  // Uses the whole drag since Down, not a step: content at 2 and a finger going from 1 to 1.3 give
  // 2.3.
  if (allowed) SetContentY(m_posDown_Y + (_posY - m_posStart_Y));
}

void RegisterScroll() {
  engine::TemplateRegistry::Register<Scroll>("Scroll")
      .Field("mh_transFrameLegalDetails", &Scroll::mh_transFrameLegalDetails)
      .Field("mh_transScroll", &Scroll::mh_transScroll);
}

}  // namespace service
