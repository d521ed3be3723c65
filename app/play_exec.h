#pragma once
// `minihaul play`: runs minihaul-play from the folder of this program with the
// same arguments (argv[1] is "play"); returns only when it cannot be run.
int execPlay(int argc, char** argv);
