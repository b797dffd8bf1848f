#pragma once
#include <string>

// "C:\" plus the default drive's current directory, cut to 79 characters.
std::string CaptureStartDirectory();
// Drive first, then directory; a failure of either is ignored.
void RestoreStartDirectory(const std::string& startDirectory);
