#pragma once
// The shell: the hub, menus, the sound service and the level flow.
namespace mh {
// Every shell component type (once per process).
void registerShellTypes();
}  // namespace mh
