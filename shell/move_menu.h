#pragma once
// A button that opens any scene of the build, named in its data (the way
// back to the hub, and the way into the parking game).
#include <string>

#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"

namespace mh {

class MoveMenu final : public Component {
public:
    static void describe(TypeInfo<MoveMenu>& t);

    // The button sound now, the scene 0.1 s later.
    void MenuStart();

private:
    void LoadMenu();

    std::string nameMenu;
};

}  // namespace mh
