#include "engine/ui/ui.h"

#include "engine/data/content_query.h"

namespace mh {

namespace {

// Every "icon:NAME" sprite names an icon of content/icons.json: a typo would
// draw nothing.
void checkIconSprites(ContentLibrary& content, std::vector<DataError>& errors) {
    std::vector<DataError> fileErrors;  // the icon file's own: validate says them once
    auto icons = content.icons(fileErrors);
    if (!icons) return;
    for (const FoundComponent& c : ContentQuery(content).everywhere("Image")) {
        const nlohmann::json& sprite = c.value("sprite");
        if (!sprite.is_string() || !isIconSprite(sprite.get<std::string>())) continue;
        if (icons->codePoint(sprite.get<std::string>()) == 0)
            errors.push_back(c.error("sprite", "no icon \"" + std::string(iconName(sprite.get<std::string>())) +
                                                   "\" in " + content.iconsFile()));
    }
}

}  // namespace

void registerUiTypes() {
    static bool done = false;
    if (done) return;
    done = true;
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
    ContentValidators::add("icon sprites", checkIconSprites);
}

}  // namespace mh
