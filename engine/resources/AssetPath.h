// The one check every reader of asset paths shares: a path names a file inside the asset folder.
#pragma once

#include <string_view>

namespace engine {

// True for a relative path that stays inside the asset folder: not empty, not absolute, no ".." part that
// climbs out of it, no NUL byte.
bool IsSafeAssetPath(std::string_view path);

}  // namespace engine
