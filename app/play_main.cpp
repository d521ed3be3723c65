// `minihaul-play`: the desktop half of the `minihaul` command. `minihaul play`
// runs it, so the headless commands never load the window, GL or audio
// libraries this one links.
#include "app/play.h"

int main(int argc, char** argv) { return commandPlay(argc, argv); }
