/*
 * Registers the UI's enums and component types under the names that data uses for them. The types'
 * describe functions bind fields of these enum types, and a button binding names its component by
 * a registered type name.
 */
#include "engine/ui/ui.h"

namespace mh {

void registerUiTypes() {
    // Makes repeated calls harmless: the first one registers, and later ones return at once.
    static bool done = false;
    if (done) return;
    done = true;
    // Each string is written out separately from its enumerator, so renaming one in C++ leaves the
    // registered name as it was. A new enumerator needs its own entry here.
    registerEnum<CanvasScaleMode>({{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                                   {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
    registerEnum<CanvasMatchMode>({{"MatchWidthOrHeight", CanvasMatchMode::MatchWidthOrHeight},
                                   {"Expand", CanvasMatchMode::Expand}});
    registerEnum<TextAlign>({{"UpperLeft", TextAlign::UpperLeft},
                             {"UpperCenter", TextAlign::UpperCenter},
                             {"UpperRight", TextAlign::UpperRight},
                             {"MiddleLeft", TextAlign::MiddleLeft},
                             {"MiddleCenter", TextAlign::MiddleCenter},
                             {"MiddleRight", TextAlign::MiddleRight},
                             {"LowerLeft", TextAlign::LowerLeft},
                             {"LowerCenter", TextAlign::LowerCenter},
                             {"LowerRight", TextAlign::LowerRight}});
    registerEnum<FillDirection>({{"Horizontal", FillDirection::Horizontal},
                                 {"Vertical", FillDirection::Vertical},
                                 {"Radial", FillDirection::Radial}});
    registerEnum<JoystickMode>({{"Fixed", JoystickMode::Fixed}, {"Floating", JoystickMode::Floating}});
    registerType<Canvas>("Canvas");
    registerType<UiRect>("UiRect");
    registerType<TextLabel>("TextLabel");
    registerType<Image>("Image");
    registerType<Button>("Button");
    registerType<Joystick>("Joystick");
}

}  // namespace mh
