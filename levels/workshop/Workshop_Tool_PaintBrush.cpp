/*
 * Compares the bristles' colour with the car's paint colour on each update and, when they differ,
 * copies the paint to both bristles and splashes.
 */
#include "levels/workshop/Workshop_Tool_PaintBrush.h"

#include "car/NCar_Draw.h"
#include "car/NCar_General.h"

namespace levels::workshop {

bool Workshop_Tool_PaintBrush::IsSameColor(const engine::Color& a, const engine::Color& b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  // A gap of 0.01 in one channel gives 0.0001, far above the tolerance, so it counts as a change.
  return dr * dr + dg * dg + db * db + da * da < kColorTolerance;
}

void Workshop_Tool_PaintBrush::Update() {
  engine::SpriteRenderer* back = backSR.get();
  if (!back || !carGeneral || !carGeneral->script_Draw) return;
  const engine::Color paint = carGeneral->script_Draw->GetPaintColor();
  if (IsSameColor(back->color, paint)) return;
  back->color = paint;
  if (toolParticleSystem) toolParticleSystem->startColor = {paint, paint};
}

}  // namespace levels::workshop
