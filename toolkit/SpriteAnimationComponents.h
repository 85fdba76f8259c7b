// Registers the sprite animator and the self-removing particle holders for templates.
#pragma once

namespace toolkit {

// Idempotent.
void RegisterSpriteAnimationComponents();

}  // namespace toolkit
