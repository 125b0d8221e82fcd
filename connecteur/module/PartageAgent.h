#pragma once
// Types that cross the boundary between the module and the agent keep their
// type information visible, so that both sides agree on them.
#define PARTAGE_AGENT __attribute__((visibility("default")))
