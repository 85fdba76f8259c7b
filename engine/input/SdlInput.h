// Turns SDL's events into the input system's queue (app layer only).
#pragma once

union SDL_Event;

namespace engine {

// pixelScale: drawable pixels per window coordinate (high-DPI screens have more than 1).
// Returns true when the event was an input event.
bool FeedSdlEvent(const SDL_Event& event, float pixelScale);

}  // namespace engine
