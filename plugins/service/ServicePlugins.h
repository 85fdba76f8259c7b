// The desktop stand-in for the maker's native service and advertisement plugin, registered with the Java bridge
// under the plugin's class names: the service class "com.zerureru.brumoplugin.ZerurEru" (a stored device identity,
// the operating system, the banner height) and, for the external networks 3 to 8, the banner, interstitial and
// reward classes "com.zerureru.brumoplugin.exampleNetworks.Example<Kind>_<NETWORK>". No advertisement SDK is
// involved: a shown advertisement is a plain labelled rectangle drawn by the engine on a camera above everything,
// with a close button that shows at once.
//
// What the networks do is scripted by a JSON file named by LAVIMO_AD_STANDIN (format in docs/ads.md); without
// one every load fails as "no fill", so the desktop game shows no advertisement unless a test asks for one.
#pragma once

#include <string>

namespace plugins {

inline constexpr const char* kAdStandInScriptVariable = "LAVIMO_AD_STANDIN";

// Registers the classes (reading the script named by the environment, if any). Call once at start-up.
void RegisterServicePlugin();
// The same with a script given as text (tests); empty: every load fails as "no fill". Errors are logged and
// the broken part falls back to the default.
void RegisterServicePluginWithScript(const std::string& scriptJson, const std::string& scriptName);
void UnregisterServicePlugin();

}  // namespace plugins
