/*
 * Runs one level from build to verdict. Waking builds the level and collects its boxes, and
 * enabling subscribes to the two contact reporters, whose events raise the counters. A physics
 * step refreshes the box display and, while the loader rests, turns the counters into a win or a
 * loss. The outcome flag closes the level: once set, it stops both the display and the verdict
 * until the next start clears it.
 */
#include "games/clearbox/level_controller.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "games/clearbox/camera_control.h"
#include "games/clearbox/clear_box.h"
#include "games/clearbox/loader_player.h"
#include "shell/level_store.h"

namespace mh {

namespace {
void setText(const Ref<TextLabel>& label, const std::string& text) {
    if (label) label->setText(text);
}
void setActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}
}  // namespace

void LevelController::describe(TypeInfo<LevelController>& t) {
    t.field("_doroga", &LevelController::_doroga);
    t.field("_platforma", &LevelController::_platforma);
    t.field("uiFillImage", &LevelController::uiFillImage);
    t.field("uiStartText", &LevelController::uiStartText);
    t.field("uiEndText", &LevelController::uiEndText);
    t.field("levelCompleteText", &LevelController::levelCompleteText);
    t.field("_levelRestart", &LevelController::_levelRestart);
    t.field("_levelComplete", &LevelController::_levelComplete);
    t.field("_buildPoint", &LevelController::_buildPoint);
    t.field("_levelGame", &LevelController::_levelGame);
    t.field("levelCauntText", &LevelController::levelCauntText);
    t.field("_tapText", &LevelController::_tapText);
    t.field("_moveText", &LevelController::_moveText);
    // ControlBlowNew schedules this method by the same text, so a rename has to change both
    // places.
    t.method("LevelComplete", &LevelController::LevelComplete);
    t.method("LevelRestart", &LevelController::LevelRestart);
}

// Built in the wake-up step so the camera, waking after this object, finds
// the loader by name.
void LevelController::onWake() {
    const int level = applyFirstStart(keys::Game5ClearBox);
    setText(levelCauntText, "LEVEL " + std::to_string(level));
    newlevelGame = buildLevelFromTable(_levelGame, level, _buildPoint.get());
    // The search comes after the build because the boxes arrive with the level template. The list
    // keeps its size from here on, so it stays the starting count even when boxes go.
    _clearBox.clear();
    for (SceneObject* box : findAllByTag(clearBox::kTag)) _clearBox.emplace_back(box);
}

void LevelController::onEnable() {
    if (_platforma) {
        _platforma->LoadePlatforma.subscribe(this, &LevelController::OnLoaderPlatforma);
        _platforma->LoadePlatformaExit.subscribe(this, &LevelController::OnLoaderPlatformaExit);
    }
    if (_doroga) _doroga->LoadeDoroga.subscribe(this, &LevelController::OnLoaderDoroga);
}

void LevelController::onDisable() {
    if (_platforma) {
        _platforma->LoadePlatforma.unsubscribe(this, &LevelController::OnLoaderPlatforma);
        _platforma->LoadePlatformaExit.unsubscribe(this, &LevelController::OnLoaderPlatformaExit);
    }
    if (_doroga) _doroga->LoadeDoroga.unsubscribe(this, &LevelController::OnLoaderDoroga);
}

void LevelController::onStart() {
    const bool firstLevel = readKey(keys::Game5ClearBox) == 1;
    setActive(_tapText, firstLevel);
    setActive(_moveText, firstLevel);
    _levelPobeda = false;
    _cauntPlatformaEnter = 0;
    _cauntPlatformaExit = 0;
    _cauntEventDoroga = 0;
    _cauntBox = static_cast<int>(_clearBox.size());
    setText(uiStartText, std::to_string(_cauntBox));
    setActive(_levelRestart, false);
    setActive(_levelComplete, false);
    _loaderPlatformaEnter = false;
    _loaderPlatformaExit = false;
    _loaderDoroga = false;
}

void LevelController::onPhysicsStep() {
    if (_levelPobeda) return;
    if (_cauntBox >= 0) showBoxes();
    if (LoaderPlayer::PlayerPokoi) ControlBlowNew();
}

void LevelController::showBoxes() {
    setText(uiStartText, std::to_string(_cauntBox));
    // A level without boxes would divide by zero; its bar reads empty.
    _coeficBox = _clearBox.empty() ? 0.0f : 1.0f / static_cast<float>(_clearBox.size());
    // With 8 boxes the coefficient is 0.125, so 6 remaining boxes fill the bar to 0.75.
    if (uiFillImage) uiFillImage->setFillAmount(_coeficBox * static_cast<float>(_cauntBox));
}

void LevelController::OnLoaderPlatforma() {
    _cauntPlatformaEnter = _cauntPlatformaEnter + 1;
}

void LevelController::OnLoaderPlatformaExit() {}

void LevelController::OnLoaderDoroga() {
    _cauntEventDoroga = _cauntEventDoroga + 1;
}

// The four tests, in their order. A win and the band test can hold in the
// same step; the level then shows one panel: the loss stands and the
// level-complete panel is never scheduled.
void LevelController::ControlBlowNew() {
    // The counters only grow between starts, so one early touch of the road still loses the level
    // when the loader comes to rest later, even on the platform.
    const bool platform = _cauntPlatformaEnter >= 1;
    const bool road = _cauntEventDoroga >= 1;
    const bool won = platform && !road;
    // Loss is tested before the win: with 3 platform steps, 0 road steps and PlayerMoveX set, both
    // hold and the loss branch runs.
    const bool lost = (platform && road) || road || CameraControl::PlayerMoveX;
    if (lost) {
        LevelRestart();
        _levelPobeda = true;
    } else if (won) {
        invokeLater(this, "LevelComplete", kCompleteDelay);
        // Set now and not when the panel appears, or each resting step during the delay would
        // schedule another LevelComplete.
        _levelPobeda = true;
    }
}

void LevelController::LevelComplete() {
    // The level key is read when the delay has passed, not when the win was decided, so a change
    // in between shows in the text.
    setText(levelCompleteText, "Level " + std::to_string(readKey(keys::Game5ClearBox)) + " Complete");
    setActive(_levelComplete, true);
}

void LevelController::LevelRestart() {
    setActive(_levelRestart, true);
    setActive(_levelComplete, false);
}

}  // namespace mh
