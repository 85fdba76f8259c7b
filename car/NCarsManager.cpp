#include "car/NCarsManager.h"

#include "engine/templates/TemplateRegistry.h"

namespace car {

NCarsManager* NCarsManager::instance = nullptr;

void RegisterCarComponents() { engine::TemplateRegistry::Register<NCarsManager>("NCarsManager"); }

}  // namespace car
