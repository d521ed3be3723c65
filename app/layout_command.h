#pragma once
// `minihaul layout`: every scene of the build list at each phone shape, its
// UI checked by engine/ui/layout_check.h (docs/formats.md).
//
//   minihaul layout [--content DIR] [--scene NAME]... [--screen WxH]... [--seconds T]
//
// Returns 0 when every scene holds at every shape, 1 when one does not
// (each fault on stderr, naming scene, shape and objects), 2 for bad options.
int commandLayout(int argc, char** argv);
