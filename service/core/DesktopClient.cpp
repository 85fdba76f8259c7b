/*
 * Assembles a client identifier, its type, the system version and the bundle code into one answer.
 * GetClientID prefers the identifier already in dbLocal and otherwise formats random words into a
 * new one, which it does not store; DevInfo::OnCreate writes the identifier it is given to the
 * store. Until one is stored, every call makes a fresh one.
 */
#include "service/core/DesktopClient.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>

#include "service/core/dbLocal.h"

#ifndef LAVIMO_BUNDLE_CODE
#define LAVIMO_BUNDLE_CODE "0"
#endif

namespace service {
namespace {

std::array<uint32_t, 4> RandomWords() {
  std::array<uint32_t, 4> words{};
  try {
    std::random_device device;
    for (uint32_t& w : words) w = device();
  } catch (...) {
    // No entropy source: the clock is a weaker seed, but the identifier stays unique enough for one device.
    std::mt19937 generator(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                           static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    // Refills all four words, including any drawn before the device threw.
    for (uint32_t& w : words) w = generator();
  }
  return words;
}

}  // namespace

const char* DesktopClient::BundleCode() { return LAVIMO_BUNDLE_CODE; }

std::string DesktopClient::NewClientId() {
  std::array<uint32_t, 4> w = RandomWords();
  // Clears the top four bits of the low half and sets them to 4: 0x12345678 becomes 0x12344678,
  // printed as 1234-4678.
  w[1] = (w[1] & 0xFFFF0FFFu) | 0x00004000u;  // version 4
  w[2] = (w[2] & 0x3FFFFFFFu) | 0x80000000u;  // RFC 4122 variant
  // 32 hex digits, 4 hyphens and the terminating zero.
  char text[37];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%04x%08x", static_cast<unsigned>(w[0]),
                static_cast<unsigned>(w[1] >> 16), static_cast<unsigned>(w[1] & 0xFFFFu),
                static_cast<unsigned>(w[2] >> 16), static_cast<unsigned>(w[2] & 0xFFFFu),
                static_cast<unsigned>(w[3]));
  return text;
}

ClientIDAnswer DesktopClient::GetClientID(const DeviceSources& sources) {
  ClientIDAnswer answer;
  answer._clientType = kClientTypeAppMade;
  const IdbLocal* store = dbLocal::_this();
  answer._clientId = store ? store->_clientID() : std::string();
  if (answer._clientId.empty()) answer._clientId = NewClientId();
  std::optional<std::string> os = sources.osVersion ? sources.osVersion() : std::nullopt;
  // An empty version counts as unknown too.
  answer._operating_system_version = os && !os->empty() ? *os : "-987";
  answer._bundle_code = BundleCode();
  return answer;
}

}  // namespace service
