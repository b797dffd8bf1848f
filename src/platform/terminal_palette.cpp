/*
 * Carries the sixteen text colours between the terminal and the VGA. At start ReadStartPalette
 * fills a TerminalPaletteAnswer, from the console's colour map or by sending queries and parsing
 * the replies, and LoadAnswerIntoVga copies it into the DAC. The same answer is needed again
 * later, because PaletteRestoreSequence builds the way back from it. Arrays and masks of terminal
 * colours go by ANSI index, so each step that touches the VGA converts the index.
 */
#include "platform/terminal_palette.h"

#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "terminal/tty.h"

namespace platform {

namespace {

constexpr char kEsc = '\x1b';
constexpr char kBel = '\x07';
// GIO_CMAP from <linux/kd.h>: 16 x (r, g, b) of the console's colour map.
constexpr unsigned long kGetColorMap = 0x4B70;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// 1 to 4 hex digits; false for anything else.
bool ParseHex(std::string_view digits, unsigned& value) {
  // The limit of four digits keeps value at or below 0xFFFF, and refusing an empty text keeps
  // ScaleChannel from dividing by zero.
  if (digits.empty() || digits.size() > 4) return false;
  value = 0;
  for (char c : digits) {
    int v = HexValue(c);
    if (v < 0) return false;
    value = value * 16 + static_cast<unsigned>(v);
  }
  return true;
}

// rgb: channels are scaled: k digits span 0 .. 16^k - 1.
uint8_t ScaleChannel(unsigned value, size_t digits) {
  unsigned max = (1u << (4 * digits)) - 1;
  // Adding half the divisor rounds to the nearest step. For "cdcd", 52685 * 510 + 65535 =
  // 26934885, divided by 131070 gives 205 (0xcd); a single "f" gives 7665 / 30 = 255.
  return static_cast<uint8_t>((value * 255 * 2 + max) / (2 * max));
}

// Only text is folded to lower case, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    size_t at = text.find(separator);
    // Without a separator at is npos and substr takes the whole rest, so an empty text yields one
    // empty part. The parts are views into the caller's text and live no longer than it does.
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// "rgb:" r/g/b or "rgba:" r/g/b/a, each channel scaled from its own width.
bool ParseScaledChannels(std::string_view body, size_t channels, term::Rgb8& rgb) {
  std::vector<std::string_view> parts = Split(body, '/');
  if (parts.size() != channels) return false;
  uint8_t out[4];
  for (size_t i = 0; i < channels; ++i) {
    unsigned v;
    if (!ParseHex(parts[i], v)) return false;
    out[i] = ScaleChannel(v, parts[i].size());
  }
  rgb = {out[0], out[1], out[2]};
  return true;
}

// "#" with 1 to 4 digits per channel; unlike rgb:, short forms are the
// high bits of the value (#f00 is f0/00/00).
bool ParseHashForm(std::string_view digits, term::Rgb8& rgb) {
  if (digits.empty() || digits.size() % 3 != 0 || digits.size() > 12) return false;
  size_t width = digits.size() / 3;
  uint8_t out[3];
  for (size_t i = 0; i < 3; ++i) {
    unsigned v;
    if (!ParseHex(digits.substr(i * width, width), v)) return false;
    // Keeps the top eight bits: "abc" becomes 0xabc >> 4 = 0xab, four digits shift by 8, two by 0.
    out[i] = static_cast<uint8_t>(width >= 2 ? v >> (4 * (width - 2)) : v << 4);
  }
  rgb = {out[0], out[1], out[2]};
  return true;
}

bool AllDigits(std::string_view text) {
  // Three digits at most, so the std::stoi in TakePaletteAnswer cannot overflow.
  if (text.empty() || text.size() > 3) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// An OSC body "4;n;spec[;n;spec...]" or, without the index, "4;spec".
// Returns false when the OSC is not a palette answer at all.
bool TakePaletteAnswer(std::string_view body, TerminalPaletteAnswer& answer, int& nextIndex) {
  if (body.size() < 2 || body[0] != '4' || body[1] != ';') return false;
  std::vector<std::string_view> parts = Split(body.substr(2), ';');
  for (size_t k = 0; k < parts.size();) {
    int index;
    std::string_view spec;
    // A number counts as an index only if a part follows it; k moves past the pair before any
    // check below can skip it.
    if (AllDigits(parts[k]) && k + 1 < parts.size()) {
      index = std::stoi(std::string(parts[k]));
      spec = parts[k + 1];
      k += 2;
    } else {
      // No index: it answers the query after the last one answered.
      index = nextIndex;
      spec = parts[k];
      k += 1;
    }
    if (index < 0 || index > 15) continue;  // not one we asked for
    // Moves on even if the colour text turns out unreadable, since that reply still used up its
    // query. After index 15 this is 16, and further answers without an index are dropped.
    nextIndex = index + 1;
    term::Rgb8 rgb;
    if (!ParseColorSpec(spec, rgb)) continue;
    answer.reported[index] = true;
    answer.rgb[index] = rgb;
    // Copied, because spec is a view into the received bytes. A second answer for the same index
    // replaces the first.
    answer.reply[index] = std::string(spec);
  }
  return true;
}

// CSI ? [0-9;]* c, the answer to the DA1 request.
bool IsDeviceAttributes(std::string_view csi) {
  // The shortest form is ESC [ ? c, four bytes; "ESC[?62;1c" passes too.
  if (csi.size() < 4 || csi[2] != '?' || csi.back() != 'c') return false;
  for (size_t i = 3; i + 1 < csi.size(); ++i)
    if (!((csi[i] >= '0' && csi[i] <= '9') || csi[i] == ';')) return false;
  return true;
}

term::Rgb8 StandardColor(int ansiIndex) {
  // A VGA in its initial state supplies the standard colours; it is built once, on the first call.
  static const vga::Vga standard;
  return standard.Resolve(term::AnsiToVga(ansiIndex));
}

}  // namespace

AnsiMask AnsiMaskFromVgaMask(uint16_t vgaMask) {
  AnsiMask mask = 0;
  // VGA colour 1 is ANSI index 4, so the mask 0x0002 becomes 0x0010.
  for (int k = 0; k < 16; ++k)
    if (vgaMask & (1u << k)) mask = static_cast<AnsiMask>(mask | (1u << term::VgaToAnsi(k)));
  return mask;
}

bool ParseColorSpec(std::string_view spec, term::Rgb8& rgb) {
  // The alpha channel must parse like the others but is then dropped. On any failure rgb keeps its
  // old value.
  if (StartsWithNoCase(spec, "rgba:")) return ParseScaledChannels(spec.substr(5), 4, rgb);
  if (StartsWithNoCase(spec, "rgb:")) return ParseScaledChannels(spec.substr(4), 3, rgb);
  if (!spec.empty() && spec[0] == '#') return ParseHashForm(spec.substr(1), rgb);
  return false;
}

std::string PaletteQuerySequence() {
  std::string out;
  // One query per sequence: some terminals answer only the first of several.
  for (int n = 0; n < 16; ++n) out += "\x1b]4;" + std::to_string(n) + ";?\x1b\\";
  // The DA1 request goes last because replies come in order: its answer ends the wait even on a
  // terminal that ignores the colour queries.
  out += "\x1b[c";
  return out;
}

TerminalPaletteAnswer ParsePaletteReplies(std::string_view bytes) {
  TerminalPaletteAnswer answer;
  int nextIndex = 0;
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    // An ESC that opens neither an OSC nor a CSI, or is the last byte, is passed on as typed
    // input.
    if (bytes[i] != kEsc || i + 1 >= n || (bytes[i + 1] != ']' && bytes[i + 1] != '[')) {
      answer.leftoverInput += bytes[i++];
      continue;
    }
    if (bytes[i + 1] == ']') {
      size_t j = i + 2;
      size_t terminatorLength = 0;
      for (; j < n; ++j) {
        if (bytes[j] == kBel) {
          terminatorLength = 1;
          break;
        }
        if (bytes[j] == kEsc) {
          if (j + 1 < n && bytes[j + 1] == '\\') terminatorLength = 2;
          break;
        }
      }
      if (terminatorLength == 0) {
        // Unterminated, or cut by another ESC: not an answer (Alt+] typed,
        // perhaps). Keep it as input and go on at the ESC.
        answer.leftoverInput.append(bytes.substr(i, j - i));
        i = j;
        continue;
      }
      std::string_view body = bytes.substr(i + 2, j - (i + 2));
      // True also covers palette answers with an unusable index or colour, so those are swallowed;
      // any other OSC is kept whole, terminator included.
      if (!TakePaletteAnswer(body, answer, nextIndex)) {
        answer.leftoverInput.append(bytes.substr(i, j + terminatorLength - i));
      }
      i = j + terminatorLength;
      continue;
    }
    // CSI: parameters, intermediates, one final byte.
    size_t j = i + 2;
    while (j < n && bytes[j] >= 0x30 && bytes[j] <= 0x3F) ++j;
    while (j < n && bytes[j] >= 0x20 && bytes[j] <= 0x2F) ++j;
    // A cut or malformed CSI is kept up to the byte that broke it. The scan resumes at that byte,
    // which may be an ESC starting a real answer.
    if (j >= n || bytes[j] < 0x40 || bytes[j] > 0x7E) {
      answer.leftoverInput.append(bytes.substr(i, j - i));
      i = j;
      continue;
    }
    std::string_view csi = bytes.substr(i, j + 1 - i);
    if (IsDeviceAttributes(csi)) {
      answer.sentinelSeen = true;
      answer.leftoverInput.append(bytes.substr(j + 1));
      return answer;
    }
    answer.leftoverInput.append(csi);
    i = j + 1;
  }
  return answer;
}

TerminalPaletteAnswer QueryTerminalPalette(term::Tty& tty, std::chrono::milliseconds maxWait) {
  // One deadline covers all the reads together, so a slow trickle of bytes cannot stretch the
  // wait.
  const auto deadline = std::chrono::steady_clock::now() + maxWait;
  // The answers must not wait in a line buffer or be echoed.
  bool madeRaw = false;
  if (!tty.IsRaw()) {
    // Nothing has been sent yet, so giving up here leaves no replies to arrive later as input.
    if (!tty.EnterRaw(nullptr)) return {};
    madeRaw = true;
  }
  std::string received;
  if (tty.WriteAll(PaletteQuerySequence())) {
    char chunk[512];
    for (;;) {
      int got = tty.Read(chunk, sizeof chunk, deadline);
      if (got < 0) break;  // the terminal went away
      if (got > 0) {
        received.append(chunk, static_cast<size_t>(got));
        // Parses everything received so far each time, since a reply may be split between two
        // reads.
        if (ParsePaletteReplies(received).sentinelSeen) break;
      } else if (std::chrono::steady_clock::now() >= deadline) {
        break;
      }
    }
  }
  // Only undone if this call made the change; a caller already in raw mode stays there.
  if (madeRaw) tty.RestoreMode();
  // After a timeout the answers that did arrive still count, and keys typed meanwhile are in
  // leftoverInput.
  return ParsePaletteReplies(received);
}

TerminalPaletteAnswer LinuxConsolePalette(term::Tty& tty, std::string* error) {
  TerminalPaletteAnswer answer;
  unsigned char map[48];
  if (ioctl(tty.Fd(), kGetColorMap, map) != 0) {
    if (error) *error = std::string("cannot read the console's colour map: ") + std::strerror(errno);
    return answer;
  }
  for (int n = 0; n < 16; ++n) {
    answer.reported[n] = true;
    answer.rgb[n] = {map[3 * n], map[3 * n + 1], map[3 * n + 2]};
  }
  // The ioctl answers at once, so there is nothing more to wait for.
  answer.sentinelSeen = true;
  return answer;
}

term::PaletteProtocol ProtocolFor(const term::Tty& tty) {
  return tty.IsLinuxConsole() ? term::PaletteProtocol::LinuxConsole : term::PaletteProtocol::Osc4;
}

TerminalPaletteAnswer ReadStartPalette(term::Tty& tty, std::chrono::milliseconds maxWait) {
  if (tty.IsLinuxConsole()) return LinuxConsolePalette(tty);
  return QueryTerminalPalette(tty, maxWait);
}

void LoadAnswerIntoVga(const TerminalPaletteAnswer& answer, vga::Vga& vga) {
  for (int k = 0; k < 16; ++k) {
    int ansi = term::VgaToAnsi(k);
    if (!answer.reported[ansi]) continue;
    const term::Rgb8& c = answer.rgb[ansi];
    // Goes through the palette register because colour k need not use DAC register k.
    uint8_t dacRegister = vga.ReadPaletteRegister(static_cast<uint8_t>(k));
    vga.SetDacRegister(dacRegister, term::EightToSix(c.r), term::EightToSix(c.g), term::EightToSix(c.b));
  }
}

bool SendPalette(term::Tty& tty, term::PaletteProtocol protocol,
                 const std::array<term::Rgb8, 16>& byAnsiIndex, AnsiMask which) {
  std::string out;
  for (int n = 0; n < 16; ++n)
    if (which & (1u << n)) out += term::EncodePaletteSet(protocol, n, byAnsiIndex[n]);
  return tty.WriteAll(out);
}

std::string PaletteRestoreSequence(const TerminalPaletteAnswer& answer, term::PaletteProtocol protocol,
                                   AnsiMask changed) {
  std::string out;
  for (int n = 0; n < 16; ++n) {
    if (!(changed & (1u << n))) continue;
    if (protocol == term::PaletteProtocol::LinuxConsole) {
      out += term::EncodePaletteSet(protocol, n, answer.reported[n] ? answer.rgb[n] : StandardColor(n));
    } else if (!answer.reported[n]) {
      out += term::EncodePaletteReset(n);
    } else if (!answer.reply[n].empty()) {
      // Re-sending the text keeps bits that the 8-bit rgb has lost. It cannot hold an ESC or BEL,
      // as the parser ends an answer at the first of either.
      out += "\x1b]4;" + std::to_string(n) + ";" + answer.reply[n] + "\x1b\\";
    } else {
      // Reported without reply text, as LinuxConsolePalette leaves it, so the 8-bit value is all
      // there is.
      out += term::EncodePaletteSet(protocol, n, answer.rgb[n]);
    }
  }
  return out;
}

std::string PaletteApplySequence(const vga::Vga& vga, term::PaletteProtocol protocol) {
  std::string out;
  for (int n = 0; n < 16; ++n) out += term::EncodePaletteSet(protocol, n, vga.Resolve(term::AnsiToVga(n)));
  return out;
}

}  // namespace platform
