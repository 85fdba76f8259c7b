/*
 * Keeps one process-wide store pointer in a function-local static; Current follows it on each call
 * and serves a static in-memory store while it is null.
 */
#include "platform/prefs/PlayerPrefs.h"

#include "platform/prefs/MemoryPrefs.h"

namespace platform {
namespace {

IPrefs*& Installed() {
  static IPrefs* installed = nullptr;
  return installed;
}

}  // namespace

IPrefs* PlayerPrefs::Install(IPrefs* prefs) {
  IPrefs* previous = Installed();
  Installed() = prefs;
  return previous;
}

IPrefs& PlayerPrefs::Current() {
  static MemoryPrefs fallback;
  return Installed() ? *Installed() : fallback;
}

}  // namespace platform
