#pragma once
// What kind of device the game runs on, as a phone game asks it: a desktop
// (mouse and keyboard), a handheld (a touch screen first: a phone or a tablet,
// or a phone's browser), or neither known. The platform layer sets it once at
// start; headless runs and tests are a desktop unless they say otherwise.
namespace mh {

enum class DeviceType { Unknown, Handheld, Console, Desktop };

class Device {
public:
    static DeviceType type() { return type_; }
    static void setType(DeviceType t) { type_ = t; }

private:
    static inline DeviceType type_ = DeviceType::Desktop;
};

}  // namespace mh
