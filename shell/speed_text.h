#pragma once
// The speed read-out of the driving games (the car runner and the traffic
// run): the vehicles' speed cap in the general float format, so 37 prints
// without decimals and 37.2 as itself. Raw when the level starts; rounded,
// halves to the even neighbour, on every speed event.
#include <string>

namespace mh {

std::string speedText(float value);
// 36.5 reads 36 and 37.5 reads 38.
std::string roundedSpeedText(float value);

}  // namespace mh
