#pragma once
// A hub button: opens one of the eight mini-game scenes named in its data.
#include <string>

#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"

namespace mh {

class ButtonManager final : public Component {
public:
    static void describe(TypeInfo<ButtonManager>& t);

    // The button sound now, the scene 0.1 s later.
    void LoadMenuGame();

    // The scenes a hub button may open, each the value of `_menuGame` that opens it.
    static constexpr const char* kMenuGames[] = {"Game1Menu",         "Game2Menu",       "Game3Menu",
                                                 "Game4_petnashki",   "Game5_ClearBox",  "Game2_SpaceShooter",
                                                 "Game_5_TrafficRun", "Game6_MovePlanet"};

private:
    void MenuGame();

    std::string _menuGame;
};

}  // namespace mh
