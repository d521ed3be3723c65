// `minihaul-play`: the desktop half of the `minihaul` command. `minihaul play`
// runs it, so the headless commands never load the window, GL or audio
// libraries this one links.
#include <string>
#include <vector>

#include "app/play.h"

// Run by hand, `minihaul-play --scene X` takes the options of `minihaul play
// --scene X`: the word "play" goes in where `minihaul play` has it. Run by
// `minihaul play`, the word is there already.
int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "play") return commandPlay(argc, argv);
    std::vector<char*> args{argv[0], const_cast<char*>("play")};
    args.insert(args.end(), argv + 1, argv + argc);
    args.push_back(nullptr);
    return commandPlay(static_cast<int>(args.size()) - 1, args.data());
}
