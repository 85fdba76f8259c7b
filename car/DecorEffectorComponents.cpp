// The toys' effectors a toy template may name.
#include "car/NC_DecorItemEffector.h"
#include "car/NC_DecorItemEffector_Ball.h"
#include "car/NC_DecorItemEffector_BubbleStick.h"
#include "car/NC_DecorItemEffector_Flag.h"
#include "car/NC_DecorItemEffector_Key.h"
#include "car/NC_DecorItemEffector_Konfetti.h"
#include "car/NC_DecorItemEffector_MagicStick.h"
#include "car/NC_DecorItemEffector_MusicSpeaker.h"
#include "car/NC_DecorItemEffector_Rocket.h"
#include "car/NC_DecorItemEffector_Siren.h"
#include "car/NC_DecorItemEffector_Snake.h"
#include "car/NC_DecorItemEffector_Stick.h"
#include "car/NC_DecorItemEffector_Toy.h"
#include "car/NC_DecorItemJelly.h"
#include "car/NCarsManager.h"
#include "engine/templates/TemplateRegistry.h"
#include "toolkit/SoundTypeNames.h"

namespace car {

// Each class registers only the fields it adds and names its base by text in Inherits. A base is
// registered ahead of the classes that name it, an order to keep when adding a toy. The compiler
// doesn't check the text against the real C++ base, so a change of base class has to be made in
// both places.
void RegisterDecorEffectorComponents() {
  using engine::TemplateRegistry;
  // The jelly is a component of its own, outside the effector chain, so it has no Inherits.
  TemplateRegistry::Register<NC_DecorItemJelly>("NC_DecorItemJelly").Field("_transform", &NC_DecorItemJelly::_transform);
  // Root of the chain: the twelve toy effectors below reach it directly or through one other
  // class. A field that every toy needs belongs here, once.
  TemplateRegistry::Register<NC_DecorItemEffector>("NC_DecorItemEffector")
      .Field("script_Jelly", &NC_DecorItemEffector::script_Jelly)
      .Field("connectSound", &NC_DecorItemEffector::connectSound);
  using Ball = NC_DecorItemEffector_Ball;
  // The local alias only shortens the member pointers. The registered text stays the full class
  // name, which is what a template has to write.
  TemplateRegistry::Register<Ball>("NC_DecorItemEffector_Ball")
      .Inherits("NC_DecorItemEffector")
      .Field("connectTransform", &Ball::connectTransform)
      .Field("ballTransform", &Ball::ballTransform)
      .Field("lineRenderer", &Ball::lineRenderer);
  // Adds no field. Its chain runs through Ball to the root, so the keys along it are Ball's three
  // plus script_Jelly and connectSound.
  TemplateRegistry::Register<NC_DecorItemEffector_Snake>("NC_DecorItemEffector_Snake")
      .Inherits("NC_DecorItemEffector_Ball");
  using BubbleStick = NC_DecorItemEffector_BubbleStick;
  TemplateRegistry::Register<BubbleStick>("NC_DecorItemEffector_BubbleStick")
      .Inherits("NC_DecorItemEffector")
      .Field("pSystem", &BubbleStick::pSystem)
      .Field("emission", &BubbleStick::emission)
      .Field("speed", &BubbleStick::speed);
  // Also without fields of its own: pSystem, emission and speed stand in the BubbleStick
  // registration, so a change to them there concerns this toy too.
  TemplateRegistry::Register<NC_DecorItemEffector_MagicStick>("NC_DecorItemEffector_MagicStick")
      .Inherits("NC_DecorItemEffector_BubbleStick");
  TemplateRegistry::Register<NC_DecorItemEffector_Flag>("NC_DecorItemEffector_Flag")
      .Inherits("NC_DecorItemEffector")
      .Field("sAnimator", &NC_DecorItemEffector_Flag::sAnimator);
  // Takes the same route through Flag, whose only added key is sAnimator.
  TemplateRegistry::Register<NC_DecorItemEffector_Key>("NC_DecorItemEffector_Key").Inherits("NC_DecorItemEffector_Flag");
  // The key pSystem is registered separately for BubbleStick, Konfetti, MusicSpeaker and Rocket.
  // It isn't in the root because other toys, such as Flag, register no such member.
  TemplateRegistry::Register<NC_DecorItemEffector_Konfetti>("NC_DecorItemEffector_Konfetti")
      .Inherits("NC_DecorItemEffector")
      .Field("pSystem", &NC_DecorItemEffector_Konfetti::pSystem);
  using MusicSpeaker = NC_DecorItemEffector_MusicSpeaker;
  TemplateRegistry::Register<MusicSpeaker>("NC_DecorItemEffector_MusicSpeaker")
      .Inherits("NC_DecorItemEffector")
      .Field("pSystem", &MusicSpeaker::pSystem)
      .Field("scaleTransform", &MusicSpeaker::scaleTransform)
      .Field("time", &MusicSpeaker::time)
      .Field("scale", &MusicSpeaker::scale);
  using Rocket = NC_DecorItemEffector_Rocket;
  // Has an sAnimator like Flag, but registers its own and inherits from the root, so edits to
  // Flag's registration don't reach it.
  TemplateRegistry::Register<Rocket>("NC_DecorItemEffector_Rocket")
      .Inherits("NC_DecorItemEffector")
      .Field("sAnimator", &Rocket::sAnimator)
      .Field("fireTransform", &Rocket::fireTransform)
      .Field("pSystem", &Rocket::pSystem);
  TemplateRegistry::Register<NC_DecorItemEffector_Siren>("NC_DecorItemEffector_Siren")
      .Inherits("NC_DecorItemEffector")
      .Field("shineRenderer", &NC_DecorItemEffector_Siren::shineRenderer);
  // The key rotationKoeff is spelled like the member, and templates have to match it exactly.
  TemplateRegistry::Register<NC_DecorItemEffector_Stick>("NC_DecorItemEffector_Stick")
      .Inherits("NC_DecorItemEffector")
      .Field("rotorTransform", &NC_DecorItemEffector_Stick::rotorTransform)
      .Field("rotationKoeff", &NC_DecorItemEffector_Stick::rotationKoeff);
  using Toy = NC_DecorItemEffector_Toy;
  TemplateRegistry::Register<Toy>("NC_DecorItemEffector_Toy")
      .Inherits("NC_DecorItemEffector")
      .Field("springTransform", &Toy::springTransform)
      .Field("springRender", &Toy::springRender)
      .Field("headTransform", &Toy::headTransform)
      .Field("headRender", &Toy::headRender);
}

}  // namespace car
