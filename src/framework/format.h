// The framework's string formatting: printf conversions into a string.
#pragma once
#include <string>

std::string FormatStr(const char* format, ...) __attribute__((format(printf, 1, 2)));
