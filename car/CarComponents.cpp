// Every car component a template may name.
#include "car/NC_Draw.h"
#include "car/NCar_Animation.h"
#include "car/NCar_Draw.h"
#include "car/NCar_General.h"
#include "car/NCar_Move.h"
#include "car/NCar_Smoke.h"
#include "car/NCar_Whell.h"
#include "car/NCar_Physics.h"
#include "car/NCar_Texture.h"
#include "car/NCar_TextureController.h"
#include "car/NCar_TextureGroup.h"
#include "car/NTextureManager.h"
#include "car/NC_DecorController.h"
#include "car/NCarsManager.h"
#include "engine/anim/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/templates/TemplateRegistry.h"
#include "view/objectSizeGetter.h"
#include "touch/TouchObject.h"

namespace engine {
// This specialisation gives the texture kinds their text names. C++ requires it to be declared
// before anything instantiates EnumNames for this enum, so it has to stay above the registrations.
template <>
struct EnumNames<car::NCar_Texture::CAR_TEXTURE_TYPE> {
  using T = car::NCar_Texture::CAR_TEXTURE_TYPE;
  // Each string repeats the spelling of its enumerator, "whell" included. The strings are separate
  // from the enumerators, so renaming an enumerator leaves the text name as it was.
  static constexpr std::pair<const char*, T> kNames[] = {
      {"body", T::body}, {"wing", T::wing}, {"whell", T::whell}, {"eye", T::eye}};
};
}  // namespace engine

namespace car {

// One call here covers the decor types too, through the two calls at the end. Each Field pairs a
// text key with a member pointer: the compiler checks the pointer but not the key, so a renamed
// member still builds while its key keeps the old name that templates use.
void RegisterCarComponents() {
  using engine::TemplateRegistry;
  TemplateRegistry::Register<NCarsManager>("NCarsManager")
      .Field("_transform", &NCarsManager::_transform)
      .Field("list_CarsPrefab", &NCarsManager::list_CarsPrefab);
  // Registration handles only names and member pointers and needs no live car, so this class can
  // come before the components a car is built from, such as NCar_Move.
  TemplateRegistry::Register<NCar_General>("NCar_General")
      .Field("carId", &NCar_General::carId)
      .Field("script_TouchObject", &NCar_General::script_TouchObject)
      .Field("script_TextureController", &NCar_General::script_TextureController)
      .Field("script_Move", &NCar_General::script_Move)
      .Field("script_Draw", &NCar_General::script_Draw)
      .Field("script_Animation", &NCar_General::script_Animation)
      .Field("script_Physics", &NCar_General::script_Physics)
      .Field("script_DecorController", &NCar_General::script_DecorController)
      .Field("script_SizeGetter", &NCar_General::script_SizeGetter);
  // No Field follows, so a template can name this component but this registration gives it no
  // member to fill. NTextureManager is registered the same way.
  TemplateRegistry::Register<NCar_TextureController>("NCar_TextureController");
  TemplateRegistry::Register<NCar_Texture>("NCar_Texture")
      .Field("TextureFolder", &NCar_Texture::TextureFolder)
      .Field("IsCanvas", &NCar_Texture::IsCanvas)
      .Field("CarTextureType", &NCar_Texture::CarTextureType);
  TemplateRegistry::Register<NCar_TextureGroup>("NCar_TextureGroup")
      .Field("textureBack", &NCar_TextureGroup::textureBack)
      .Field("textureFront", &NCar_TextureGroup::textureFront)
      .Field("textureDirty", &NCar_TextureGroup::textureDirty)
      .Field("dirtOpacity", &NCar_TextureGroup::dirtOpacity);
  TemplateRegistry::Register<NTextureManager>("NTextureManager");
  // The key scritp_Smoke matches the member letter for letter. Templates must use that spelling,
  // and changing the key means changing them with it.
  TemplateRegistry::Register<NCar_Move>("NCar_Move")
      .Field("_transform", &NCar_Move::_transform)
      .Field("script_objectSizeGetter", &NCar_Move::script_objectSizeGetter)
      .Field("list_Whell", &NCar_Move::list_Whell)
      .Field("scritp_Smoke", &NCar_Move::scritp_Smoke);
  TemplateRegistry::Register<NCar_Whell>("NCar_Whell")
      .Field("tireSR", &NCar_Whell::tireSR)
      .Field("tireTransform", &NCar_Whell::tireTransform)
      .Field("tireParticle", &NCar_Whell::tireParticle);
  TemplateRegistry::Register<NCar_Smoke>("NCar_Smoke").Field("smokeParticle", &NCar_Smoke::smokeParticle);
  // NCar_Draw and NC_Draw are two different classes. The key script_Draw also occurs in
  // NCar_General, but each chain points at members of its own class, so equal keys don't collide.
  TemplateRegistry::Register<NCar_Draw>("NCar_Draw")
      .Field("script_Draw", &NCar_Draw::script_Draw)
      .Field("list_Tires", &NCar_Draw::list_Tires);
  TemplateRegistry::Register<NC_Draw>("NC_Draw")
      .Field("backColor", &NC_Draw::backColor)
      .Field("body", &NC_Draw::body)
      .Field("list_Eyes", &NC_Draw::list_Eyes)
      .Field("list_Whells", &NC_Draw::list_Whells)
      .Field("brushColors", &NC_Draw::brushColors)
      .Field("m_diametr", &NC_Draw::m_diametr);
  TemplateRegistry::Register<NCar_Animation>("NCar_Animation").Field("carAnimator", &NCar_Animation::carAnimator);
  TemplateRegistry::Register<NCar_Physics>("NCar_Physics").Field("rotationBody", &NCar_Physics::rotationBody);
  // Adds the decor controller, containers, points and items. Without it NCar_General would still
  // offer script_DecorController, while NC_DecorController itself would not be registered from
  // here.
  RegisterDecorComponents();
  RegisterDecorEffectorComponents();
}

}  // namespace car
