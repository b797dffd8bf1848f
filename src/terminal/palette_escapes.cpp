/*
 * Builds the escape strings that set palette entries and dynamic colours or put them back; it
 * keeps no state and writes nothing to the terminal. Apart from the console's own palette form,
 * each function makes the numbered body and hands it to Osc, which frames it for the protocol.
 * Colours given as Rgb are cut to 8 bits a channel, while colour texts pass through untouched.
 */
#include "terminal/palette_escapes.h"

#include <cstdio>

namespace term {

namespace {

// An OSC string as the protocol carries it to the terminal.
std::string Osc(PaletteProtocol protocol, std::string_view body) {
  if (protocol == PaletteProtocol::Osc4ThroughScreen) return "\x1bP\x1b]" + std::string(body) + "\x07\x1b\\";
  return "\x1b]" + std::string(body) + "\x1b\\";
}

}  // namespace

std::string EncodePaletteSet(PaletteProtocol protocol, int ansiIndex, const color::Rgb& rgb) {
  const unsigned r = color::ToEight(rgb.red), g = color::ToEight(rgb.green), b = color::ToEight(rgb.blue);
  char buf[48];
  if (protocol == PaletteProtocol::LinuxConsole) {
    // The console reads exactly seven hex digits after P, so the index must stay one digit: entry
    // 9 as ff5555 gives "P9ff5555".
    std::snprintf(buf, sizeof buf, "\x1b]P%x%02x%02x%02x", ansiIndex & 15, r, g, b);
    return buf;
  }
  std::snprintf(buf, sizeof buf, "4;%d;rgb:%02x/%02x/%02x", ansiIndex & 15, r, g, b);
  return Osc(protocol, buf);
}

std::string EncodePaletteSetText(PaletteProtocol protocol, int ansiIndex, std::string_view colorText) {
  return Osc(protocol, "4;" + std::to_string(ansiIndex & 15) + ";" + std::string(colorText));
}

std::string EncodePaletteReset(PaletteProtocol protocol, int ansiIndex) {
  return Osc(protocol, "104;" + std::to_string(ansiIndex & 15));
}

std::string EncodeDynamicColorSet(PaletteProtocol protocol, color::Special s, const color::Rgb& rgb) {
  const int number = DynamicColorNumber(s);
  // An empty result means there is nothing to send; ScreenRenderer::AppendSpecials tests for it
  // before it records a colour as told.
  if (protocol == PaletteProtocol::LinuxConsole || number == 0) return {};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d;rgb:%02x/%02x/%02x", number, color::ToEight(rgb.red), color::ToEight(rgb.green),
                color::ToEight(rgb.blue));
  return Osc(protocol, buf);
}

std::string EncodeDynamicColorSetText(PaletteProtocol protocol, color::Special s, std::string_view colorText) {
  const int number = DynamicColorNumber(s);
  if (protocol == PaletteProtocol::LinuxConsole || number == 0) return {};
  return Osc(protocol, std::to_string(number) + ";" + std::string(colorText));
}

std::string EncodeDynamicColorReset(PaletteProtocol protocol, color::Special s) {
  const int number = DynamicColorNumber(s);
  if (protocol == PaletteProtocol::LinuxConsole || number == 0) return {};
  // Each reset number is the set number plus 100: 10 gives 110, 19 gives 119.
  return Osc(protocol, std::to_string(100 + number));
}

}  // namespace term
