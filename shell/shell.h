#pragma once
// The shell: the hub, menus, the sound service and the level flow.
namespace mh {
void registerShellTypes();
}
