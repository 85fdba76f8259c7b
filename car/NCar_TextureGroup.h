// The layers of one car part: its back and front pictures and the run-time dirt layer the car painter draws
// into. A part may lack a front (only a back) or a dirt layer (never drawn on).
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace car {

class NCar_Texture;

class NCar_TextureGroup final : public engine::Component {
 public:
  // Scene data.
  NCar_Texture* textureBack = nullptr;
  NCar_Texture* textureFront = nullptr;
  NCar_Texture* textureDirty = nullptr;
  // How much the dirt layer shows on a fully dirty car, 0..1: 1 for most parts; the eyes' is lower, so a muddy
  // face still shows its mood through the mud.
  float dirtOpacity = 1;

  // Gives the dirt layer a new empty picture of the front's size (the back's without a front), with the same
  // pivot and scale, places it on the front at its own depth and shows it.
  void InitDraw();
  // The dirt layer's opacity: a share of dirtOpacity; its colour stays.
  void SetAlphaColor(float a);

  // The layer whose picture sizes and places the dirt layer: the front, else the back; null without either.
  NCar_Texture* Source() const { return textureFront ? textureFront : textureBack; }
  // The dirt layer's picture since InitDraw, else null.
  const engine::TexturePtr& DirtTexture() const { return dirtTexture_; }

 private:
  engine::TexturePtr dirtTexture_;
};

}  // namespace car
