#include "games/assembly/assembly_level_manager.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "games/assembly/part_bottom.h"
#include "shell/level_store.h"
#include "engine/data/registry.h"

namespace mh {

namespace {
void setText(const Ref<TextLabel>& label, const std::string& text) {
    if (label) label->setText(text);
}
void setActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}
}  // namespace

// Subscribed in the enable step, which runs before the start step builds the
// truck, so no part can snap unheard.
void AssemblyLevelManager::onEnable() {
    PartBottom::OnPartSum.subscribe(this, &AssemblyLevelManager::OnSizeUpdated);
}

void AssemblyLevelManager::onDisable() {
    PartBottom::OnPartSum.unsubscribe(this, &AssemblyLevelManager::OnSizeUpdated);
}

void AssemblyLevelManager::onStart() {
    const int n = readLevel(variant_.levelKey);
    setText(leveText, "Level " + std::to_string(n));
    _startPart = 0;
    setText(startText, std::to_string(_startPart));
    setText(endText, std::to_string(_endPart));
    updateFill();
    setActive(_levelComplete, false);
    if (variant_.hasPlate) setActive(plitaFon, true);
    showConfetti(false);
    BildLevel();
}

void AssemblyLevelManager::OnSizeUpdated() {
    _startPart = _startPart + 1;
    updateFill();
    // Equality, not "at least": parts placed past the count do not
    // complete the level a second time.
    if (_startPart == _endPart) invokeLater(this, "LevelComplete", 0.5f);
}

void AssemblyLevelManager::LevelComplete() {
    setActive(_levelComplete, true);
    if (variant_.hasPlate) setActive(plitaFon, false);
    showConfetti(true);
}

void AssemblyLevelManager::BildLevel() {
    const int n = readLevel(variant_.levelKey);
    newlevelGame = buildLevelFromTable(_levelGame, n, _buildPoint.get());
}

void AssemblyLevelManager::showConfetti(bool shown) {
    for (std::size_t i = 0; i < 2 && i < confettiExplosion.size(); ++i) setActive(confettiExplosion[i], shown);
}

void AssemblyLevelManager::updateFill() {
    // Single precision, the reciprocal first: 7 of 8 reads exactly 0.875.
    const float step = 1.0f / static_cast<float>(_endPart);
    const float fill = step * static_cast<float>(_startPart);
    if (uiFillImage) uiFillImage->setFillAmount(fill);
}

}  // namespace mh
