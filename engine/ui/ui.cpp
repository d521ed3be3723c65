#include "engine/ui/ui.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/files.h"
#include "engine/data/content_query.h"
#include "engine/ui/image.h"
#include "engine/ui/landscape_rect.h"

namespace mh {

namespace {

// What is wrong with the picture file at `path`, or an empty text: it must
// be a PNG (the renderer's format) of at most 4096 pixels a side. Only the
// header is read here; the renderer decodes it.
std::string pictureProblem(const std::string& path) {
    std::string bytes, why;
    if (!readRegularFile(path, bytes, why)) return why;
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.size() < 24 || std::string_view(bytes).substr(0, 8) != kSignature ||
        std::string_view(bytes).substr(12, 4) != "IHDR")
        return "'" + path + "' is not a PNG picture";
    const auto side = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    if (side(16) > kMaxPictureSide || side(20) > kMaxPictureSide)
        return "'" + path + "' is " + std::to_string(side(16)) + " x " + std::to_string(side(20)) +
               " pixels, over the limit of " + std::to_string(kMaxPictureSide) + " a side";
    return {};
}

// Every sprite names what it draws: "icon:NAME" an icon of content/icons.json,
// anything else a picture under content/ (a typo would draw nothing).
void checkSprites(ContentLibrary& content, std::vector<DataError>& errors) {
    std::vector<DataError> fileErrors;  // the icon file's own: validate says them once
    auto icons = content.icons(fileErrors);
    for (const FoundComponent& c : ContentQuery(content).everywhere("Image")) {
        const nlohmann::json& sprite = c.value("sprite");
        if (!sprite.is_string() || sprite.get<std::string>().empty()) continue;
        const std::string name = sprite.get<std::string>();
        if (isIconSprite(name)) {
            if (icons && icons->codePoint(name) == 0)
                errors.push_back(c.error("sprite", "no icon \"" + std::string(iconName(name)) + "\" in " +
                                                       content.iconsFile()));
            continue;
        }
        if (!isSafeRelativePath(name)) continue;  // refused when the scene is read
        // As the renderer looks: the name as written, then with ".png".
        const std::string path = content.contentDir() + "/" + name;
        std::string problem = pictureProblem(path);
        if (!problem.empty() && problem.find("No such file") != std::string::npos)
            if (std::string png = pictureProblem(path + ".png"); png.find("No such file") == std::string::npos)
                problem = png;
        if (!problem.empty()) errors.push_back(c.error("sprite", "the picture \"" + name + "\": " + problem));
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
    registerType<LandscapeRect>("LandscapeRect");
    registerType<TextLabel>("TextLabel");
    registerType<Image>("Image");
    registerType<Button>("Button");
    registerType<Joystick>("Joystick");
    ContentValidators::add("sprites", checkSprites);
}

}  // namespace mh
