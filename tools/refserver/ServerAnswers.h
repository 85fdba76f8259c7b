// The reference server's answers to the game's own requests (inside tools/refserver only).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/refserver/ReferenceServer.h"

namespace refserver {

// The usual answer to a game request on that path; nothing for a path that is not one.
std::optional<Reply> GameAnswer(const std::string& path, const std::vector<FormPart>& form);

}  // namespace refserver
