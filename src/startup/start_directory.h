#pragma once
#include <string>

#include "dos/dos.h"

// "C:\" plus the default drive's current directory, cut to 79 characters.
std::string CaptureStartDirectory(dos::Dos& dos);
// Drive first, then directory; a failure of either is ignored.
void RestoreStartDirectory(dos::Dos& dos, const std::string& startDirectory);
