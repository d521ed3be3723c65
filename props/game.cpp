// The props, declared like a game (games/registry.h) so that every
// executable that links the games registers them: types only, placed by
// scene data in any game.
#include "games/registry.h"
#include "props/props.h"

namespace mh {

MH_DECLARE_GAME(props) {
    GameModule& game = registry.game("props");
    game.about = "scenery props, course hazards and the character kit, for any scene";
    game.registerTypes = registerPropsTypes;
}

}  // namespace mh
