#pragma once
// The tutorial hands of a mini-game's first level: EducationGame6MovePlanet
// and EducationGame11DrawDrive switch the hands on when their counter is
// exactly 1; HandMove, on each hand, slides it to its target and back
// `_countTap` legs, then removes it.
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "engine/tween/ease.h"
#include "engine/ui/ui_rect.h"
#include "shell/level_store.h"

namespace mh {

struct EducationRow {
    std::string_view type;
    std::string_view key;  // the level counter whose level 1 shows the hands
};

inline constexpr EducationRow kEducationRows[] = {
    {"EducationGame6MovePlanet", keys::Game6MovePlanet},
    {"EducationGame11DrawDrive", keys::Game11DrawDrive},
};

class EducationBase : public Component {
protected:
    explicit EducationBase(const EducationRow& row) : row_(row) {}
    void onStart() override;

    template <class T>
    static void describeEducation(TypeInfo<T>& t) {
        t.field("_handM", static_cast<std::vector<Ref<SceneObject>> T::*>(&EducationBase::_handM));
    }

    std::vector<Ref<SceneObject>> _handM;

private:
    const EducationRow& row_;
};

template <std::size_t Row>
class Education final : public EducationBase {
public:
    static_assert(Row < std::size(kEducationRows));
    static constexpr const EducationRow& kRow = kEducationRows[Row];
    Education() : EducationBase(kRow) {}
    static void describe(TypeInfo<Education>& t) { describeEducation(t); }
};

using EducationGame6MovePlanet = Education<0>;
using EducationGame11DrawDrive = Education<1>;
static_assert(EducationGame6MovePlanet::kRow.type == "EducationGame6MovePlanet" &&
              EducationGame11DrawDrive::kRow.type == "EducationGame11DrawDrive");

class HandMove final : public Component {
public:
    static void describe(TypeInfo<HandMove>& t);

    // The level has ended: every hand of the scene goes at once, so none
    // keeps moving behind the end card.
    static void removeAll(const Scene& scene);

private:
    void onStart() override;
    void MoveUI(UiRect& _transform, Vec2 position, float moveTime, float delayTime, Ease ease);
    void KillHand();

    Ref<UiRect> _handM;
    float _finishX = 0;
    float _finishY = 0;
    float _timeMove = 1;
    int _countTap = 2;
};

void registerTutorialHand();

}  // namespace mh
