// Making a colour the current one: the sample, the name and the bars follow.
#pragma once
#include <cstdint>

void SelectColor(uint8_t colorIndex);
void LoadScrollBars(uint8_t colorIndex);

// True while SelectColor moves the bars to values just read from the VGA:
// those need no write back.
extern bool LoadingBarsFromVga;
