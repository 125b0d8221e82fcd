#pragma once
// The connector add-on of each Mozilla application. Kept in lower case so that the
// id Thunderbird gives the compose button matches the one the module computes.

namespace IdentifiantsExtensions {

constexpr const char* kFirefox = "connecteur-firefox@brevalto.com";
constexpr const char* kThunderbird = "connecteur-thunderbird@brevalto.com";
constexpr const char* kPostbox = "connecteur-postbox@brevalto.com";
// The add-on of the earlier connector made for Thunderbird on Windows only.
constexpr const char* kAncienThunderbirdWindows = "brevalto-thunderbird-windows@brevalto.com";

} // namespace IdentifiantsExtensions
