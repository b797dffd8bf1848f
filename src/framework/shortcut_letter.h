// The letter a ~X~ mark in a menu item's, label's or button's text picks.
#pragma once
#include <string_view>

// Upper-cased; 0 for a text without a mark or with "~~" where the letter would be.
char ShortcutLetter(std::string_view text);
