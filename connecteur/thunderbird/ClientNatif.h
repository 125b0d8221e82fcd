#pragma once
// The native-messaging host through which the connector add-on talks to the
// agent; the add-ons ask the client for this name.

constexpr const char16_t* kNomClientNatif = u"com.brevalto.vireline";
