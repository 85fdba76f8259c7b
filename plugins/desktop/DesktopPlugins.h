// The desktop stand-ins for the phone's native plugins, registered with the Java bridge under the class
// names the game asks for. Call once at start-up, before the game creates the objects.
#pragma once

namespace plugins {

// "com.brumo.lavimo.GCar": the car painter, drawing into the engine's textures and reading its images
// from the asset folder.
void RegisterDesktopDrawingPlugin();

}  // namespace plugins
