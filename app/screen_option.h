#pragma once
// The `WIDTHxHEIGHT` value of `--window` (play) and `--screen` (run, bot).
#include <string>

// "450x800" into 450 and 800; false unless both are whole numbers of 64 to 8192.
bool parseScreenSize(const std::string& s, int& width, int& height);
