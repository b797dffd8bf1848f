// The editor in the terminals people use, each a real emulator on a virtual
// X display (foot in a headless sway), in both display modes and with each
// way out. A probe in the
// terminal asks it, before the program and after, for its palette, its
// private modes and the bytes of Alt+B, and paints its sixteen colours;
// screenshots show what the program's screen and the probe's bands look
// like. Colours are set before the start, as a user's profile would.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "readability/vision_simulation.h"
#include "support/rgb_text.h"
#include "support/temp_dir.h"
#include "support/terminal_on_sway.h"
#include "support/terminal_on_xvfb.h"

namespace {

using namespace std::chrono_literals;
using testing_support::Hex;
using testing_support::Picture;
using testing_support::Rgb8;
using testing_support::TempDir;
using testing_support::TerminalCommand;
using testing_support::TerminalOnSway;
using testing_support::TerminalOnXvfb;
using testing_support::TerminalSession;

enum class Terminal {
  Xterm,
  XtermMeta,
  Urxvt,
  St,
  Kitty,
  Alacritty,
  Lxterminal,
  TmuxInXterm,
  ScreenInXterm,
  TmuxInDefaultXterm,
  ScreenInDefaultXterm,
  Konsole,
  Foot
};
enum class Display { Palette, TrueColor };
enum class Quit { Retain, DiscardMenu, AltX };

const char* Name(Terminal t) {
  static const char* const names[] = {"Xterm",
                                      "XtermMetaSendsEscape",
                                      "Urxvt",
                                      "St",
                                      "Kitty",
                                      "Alacritty",
                                      "Lxterminal",
                                      "TmuxInXterm",
                                      "ScreenInXterm",
                                      "TmuxInDefaultXterm",
                                      "ScreenInDefaultXterm",
                                      "Konsole",
                                      "Foot"};
  return names[static_cast<int>(t)];
}

void PrintTo(Terminal t, std::ostream* os) { *os << Name(t); }

// tmux and screen under a default xterm: Alt+letter arrives as an 8-bit
// character, so the menus are reached with F10.
bool AltIsEightBit(Terminal t) { return t == Terminal::TmuxInDefaultXterm || t == Terminal::ScreenInDefaultXterm; }
bool InsideScreen(Terminal t) { return t == Terminal::ScreenInXterm || t == Terminal::ScreenInDefaultXterm; }
// Konsole shows its profile's scheme whatever is written to its palette.
bool IgnoresPalette(Terminal t) { return t == Terminal::Konsole; }
bool OnWayland(Terminal t) { return t == Terminal::Foot; }
void PrintTo(Display d, std::ostream* os) { *os << (d == Display::TrueColor ? "truecolor" : "palette"); }
void PrintTo(Quit q, std::ostream* os) {
  *os << (q == Quit::Retain ? "Retain" : q == Quit::DiscardMenu ? "Discard from the menu" : "Alt+X");
}

// What each terminal needs on the PATH, and the package that brings it.
struct Needs {
  std::vector<std::string> tools;
  const char* packages;
};

Needs NeedsOf(Terminal t) {
  switch (t) {
    case Terminal::Xterm:
    case Terminal::XtermMeta: return {{"xterm"}, "xterm"};
    case Terminal::Urxvt: return {{"urxvt"}, "rxvt-unicode"};
    case Terminal::St: return {{"stterm"}, "stterm"};
    case Terminal::Kitty: return {{"kitty"}, "kitty"};
    case Terminal::Alacritty: return {{"alacritty"}, "alacritty"};
    case Terminal::Lxterminal: return {{"lxterminal"}, "lxterminal"};
    case Terminal::TmuxInXterm:
    case Terminal::TmuxInDefaultXterm: return {{"xterm", "tmux"}, "xterm and tmux"};
    case Terminal::ScreenInXterm:
    case Terminal::ScreenInDefaultXterm: return {{"xterm", "screen"}, "xterm and screen"};
    case Terminal::Konsole: return {{"konsole"}, "konsole"};
    case Terminal::Foot: return {{"foot", "sway", "swaymsg", "grim", "wtype", "setpriv"}, "foot, sway, grim and wtype"};
  }
  return {};
}

// The editor's layout on an 80 x 25 screen.
constexpr int kColumns = 80, kRows = 25;
constexpr int kGridX = 8, kGridY = 5;       // colour k: columns 8 + 3(k mod 4) .., row 5 + k div 4
constexpr int kSampleX = 47, kSampleY = 6;  // a cell inside the sample of the current colour
constexpr int kBandWidth = 5;               // the probe's band of ANSI k: columns 5k .. 5k+4
// The editor starts on VGA colour 1 (blue), ANSI 4; Tab Tab Tab reaches the
// red bar, and each Right raises it by one.
constexpr int kEditedAnsi = 4;
constexpr int kRedSteps = 5;

// Colours the session sets before the program, as a profile would: the
// one the editor starts on and one it never touches, and a background,
// which the program must leave as it is (a reset would show).
constexpr const char* kUserColours =
    "\\033]4;4;rgb:30/20/90\\033\\\\\\033]4;9;rgb:c0/10/40\\033\\\\\\033]11;rgb:10/18/20\\033\\\\";

int Ansi(int vga) { return (vga & 0x0A) | ((vga & 1) << 2) | ((vga >> 2) & 1); }
int SixBits(int eight) { return (eight * 63 + 127) / 255; }
int EightBits(int six) { return (six * 255 + 31) / 63; }
Rgb8 ThroughDac(Rgb8 c) { return {EightBits(SixBits(c.r)), EightBits(SixBits(c.g)), EightBits(SixBits(c.b))}; }

// The VGA's own colours, which the program shows for a colour the
// terminal does not report.
Rgb8 Standard(int vga) {
  static const int six[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
                                 {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                 {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  return {EightBits(six[vga][0]), EightBits(six[vga][1]), EightBits(six[vga][2])};
}

// The probe writes control bytes as \xHH; this turns them back.
std::string Unescaped(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16));
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The rgb:h/h/h colour in a reply, 1 to 4 hex digits a component, scaled
// to 8 bits; the reply's terminator and anything after it are not part of it.
std::optional<Rgb8> ParseRgb(std::string_view reply) {
  const size_t at = reply.find("rgb:");
  if (at == std::string_view::npos) return std::nullopt;
  size_t end = at + 4;
  while (end < reply.size() && (std::isxdigit(static_cast<unsigned char>(reply[end])) || reply[end] == '/')) ++end;
  const auto c = testing_support::ParseRgbText(reply.substr(at, end - at));
  if (!c) return std::nullopt;
  return Rgb8{c->r, c->g, c->b};
}

// What one run of the probe found.
struct Probe {
  std::vector<std::string> replies;  // by ANSI index, as the probe escaped them; "" for none
  std::string dynamic;               // the answers to OSC 10, 11, 12, 17 and 19, as the probe escaped them
  std::string modes, keys, stty;
  Picture bands;
};

std::string Printable(const std::string& escaped) {
  std::string out = escaped;
  for (size_t at; (at = out.find("\\x1b")) != std::string::npos;) out.replace(at, 4, "ESC");
  for (size_t at; (at = out.find("\\x07")) != std::string::npos;) out.replace(at, 4, "BEL");
  return out;
}

// Where the 80 x 25 cells stand in a screenshot: the box of pixels that
// differ from the cleared screen, which the program's frame covers whole
// (every cell of it has a coloured background).
struct Cells {
  int x = 0, y = 0, width = 0, height = 0;
  bool Plausible() const { return width >= kColumns * 4 && height >= kRows * 6; }
  Rgb8 Centre(const Picture& image, int column, int row) const {
    const int px = x + (2 * column + 1) * width / (2 * kColumns);
    const int py = y + (2 * row + 1) * height / (2 * kRows);
    return image.At(px, py);
  }
};

Cells Changed(const Picture& from, const Picture& to) {
  int left = to.width, top = to.height, right = -1, bottom = -1;
  if (from.width != to.width || from.height != to.height) return {};
  for (int y = 0; y < to.height; ++y)
    for (int x = 0; x < to.width; ++x)
      if (!(from.At(x, y) == to.At(x, y))) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

using Case = std::tuple<Terminal, Display, Quit>;

// Konsole's profile in the session's home: a scheme of the user's own, as
// the colours the other terminals are set to before the start.
std::string MatrixColorScheme() {
  std::string out = "[Background]\nColor=0,0,0\n\n[Foreground]\nColor=170,170,170\n\n";
  for (int n = 0; n < 16; ++n) {
    const Rgb8 c = n == 4 ? Rgb8{0x30, 0x20, 0x90} : n == 9 ? Rgb8{0xc0, 0x10, 0x40} : Standard(Ansi(n));
    out += "[Color" + std::to_string(n % 8) + (n < 8 ? "" : "Intense") + "]\nColor=" + std::to_string(c.r) + "," +
           std::to_string(c.g) + "," + std::to_string(c.b) + "\n\n";
  }
  return out + "[General]\nDescription=Matrix\n";
}

// One terminal on its own display with the probe before and after the
// program; the matrix and the Konsole commands below share it.
class MatrixSession : public ::testing::Test {
 protected:
  // False, having skipped, when the terminal or its tools are missing.
  static std::string Missing(Terminal terminal) {
    const Needs needs = NeedsOf(terminal);
    std::vector<std::string> tools = {"bash"};
    if (!OnWayland(terminal)) tools.insert(tools.end(), {"Xvfb", "xdotool", "xwd"});
    tools.insert(tools.end(), needs.tools.begin(), needs.tools.end());
    const std::string missing = testing_support::MissingTools(tools);
    if (missing.empty()) return "";
    return std::string(Name(terminal)) + " cannot be run here: " + missing + " not installed (scripts/ensure-deps " +
           "test installs " + needs.packages + (OnWayland(terminal) ? "" : ", xvfb, xdotool and x11-apps") + ")";
  }

  std::string File(const std::string& name) const { return (dir_.Path() / name).string(); }
  std::string Q(const std::string& name) const { return TerminalSession::Quote(File(name)); }

  static std::vector<std::string> OuterXtermResources(Terminal terminal) {
    if (AltIsEightBit(terminal)) return {};
    return {"XTerm*metaSendsEscape: true"};
  }

  // The session and the command of the terminal; Konsole's and foot's
  // folders made ready.
  std::unique_ptr<TerminalSession> SessionFor(Terminal terminal, TerminalCommand* command) {
    if (OnWayland(terminal)) {
      // The session's user may not reach the build folder: the program and
      // the probe go along into the session's own.
      std::filesystem::copy_file(KELVARO_BINARY, File("kelvaro"));
      std::filesystem::copy_file(KELVARO_TERMINAL_PROBE, File("terminal_probe"));
      program_ = File("kelvaro");
      probe_ = File("terminal_probe");
      *command = {{"foot", "--config=/dev/null", "--window-size-chars=80x25"}, "foot", {}};
      return std::make_unique<TerminalOnSway>(dir_.Path());
    }
    auto session = std::make_unique<TerminalOnXvfb>(dir_.Path());
    *command = CommandFor(terminal, *session);
    return session;
  }

  TerminalCommand CommandFor(Terminal terminal, TerminalOnXvfb& session) const {
    const std::vector<std::string> software = {"LIBGL_ALWAYS_SOFTWARE=1"};
    switch (terminal) {
      case Terminal::Xterm: return testing_support::XtermCommand(session.TerminalLogPath(), {});
      case Terminal::XtermMeta:
        return testing_support::XtermCommand(session.TerminalLogPath(), {"XTerm*metaSendsEscape: true"});
      case Terminal::Urxvt: return {{"urxvt", "-geometry", "80x25", "-e"}, "URxvt", {}};
      case Terminal::St: return {{"stterm", "-g", "80x25", "-e"}, "st-256color", {}};
      case Terminal::Kitty:
        return {{"kitty", "--config", "NONE", "-o", "remember_window_size=no", "-o", "initial_window_width=80c", "-o",
                 "initial_window_height=25c", "-o", "shell_integration=disabled"},
                "kitty",
                software};
      case Terminal::Alacritty:
        return {{"alacritty", "--config-file", "/dev/null", "-o", "window.dimensions.columns=80", "-o",
                 "window.dimensions.lines=25", "-e"},
                "Alacritty",
                software};
      case Terminal::Lxterminal: {
        TerminalCommand c{{"lxterminal", "--no-remote", "--geometry=80x25", "-e"}, "lxterminal", {}};
        c.commandAsOneArgument = true;
        return c;
      }
      // Under an xterm with its default eightBitInput Alt+X reaches tmux
      // and screen as an 8-bit character, which they pass on as such; a
      // user of Alt in them sets the outer xterm to send ESC + letter.
      case Terminal::TmuxInXterm:
      case Terminal::TmuxInDefaultXterm: {
        const std::string socket = "kelvaro-matrix-" + std::to_string(getpid()) + "-" + dir_.Path().filename().string();
        TerminalCommand c = testing_support::XtermCommand(session.TerminalLogPath(), OuterXtermResources(terminal));
        c.argv.insert(c.argv.end(), {"tmux", "-L", socket, "-f", "/dev/null", "new-session"});
        session.StopWith("tmux -L " + socket + " kill-server >/dev/null 2>&1");
        return c;
      }
      case Terminal::ScreenInXterm:
      case Terminal::ScreenInDefaultXterm: {
        TerminalCommand c = testing_support::XtermCommand(session.TerminalLogPath(), OuterXtermResources(terminal));
        c.argv.insert(c.argv.end(), {"screen", "-c", "/dev/null"});
        return c;
      }
      // Konsole keeps its window size and profile in its configuration
      // files and reads its profile from there: a home of the session's own.
      case Terminal::Konsole: {
        const std::string home = File("home");
        std::filesystem::create_directories(home + "/.config");
        std::filesystem::create_directories(File("run"));
        std::filesystem::permissions(File("run"), std::filesystem::perms::owner_all);
        return {{"konsole", "--separate", "--nofork", "--hide-menubar", "--hide-tabbar", "-p", "TerminalColumns=80",
                 "-p", "TerminalRows=25", "-e"},
                "konsole",
                {"QT_QPA_PLATFORM=xcb", "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config",
                 "XDG_DATA_HOME=" + home + "/.local/share", "XDG_CACHE_HOME=" + home + "/.cache",
                 "XDG_RUNTIME_DIR=" + File("run")}};
      }
      case Terminal::Foot: break;
    }
    return {};
  }

  std::string KonsoleCommands() const {
    std::string theme;
    for (int n = 0; n < 16; ++n) theme += "color" + std::to_string(n) + " #" + Hex(Rgb8{n * 16, n * 16, n * 16}) + "\n";
    dir_.Write("theme.conf", theme);
    dir_.Write("GRAY.PAL", std::string(48, '\x15'));
    const auto run = [&](const std::string& arguments, const std::string& name) {
      return Program("", arguments) + " 2>" + Q(name + ".err") + "\necho $? > " + Q(name + ".code") + "\n";
    };
    return run(" --apply " + Q("theme.conf"), "apply") + run(" GRAY", "gray") +
           run(" --export konsole -o " + Q("exported.colorscheme"), "export");
  }

  // The profile the Konsole of the matrix shows.
  void GiveKonsoleAProfile() const {
    dir_.Write("home/.config/konsolerc", "[Desktop Entry]\nDefaultProfile=Matrix.profile\n");
    dir_.Write("home/.local/share/konsole/Matrix.profile",
               "[General]\nName=Matrix\nParent=FALLBACK/\n\n[Appearance]\nColorScheme=MatrixColours\n");
    dir_.Write("home/.local/share/konsole/MatrixColours.colorscheme", MatrixColorScheme());
  }

  // The script: colours set as a profile would, the probe, `commands`
  // (lines run in the test's folder), the probe again.
  std::string Script(Terminal terminal, const std::string& commands) const {
    return std::string("printf '") + kUserColours + "'\n" + "stty -g > " + Q("before.stty") + "\n" +
           TerminalSession::Quote(probe_) + " " + Q("before") + "\n" + "cd " + TerminalSession::Quote(dir_.Str()) +
           "\n" +
           // The terminal's own variables only: Konsole's, when the tests run
           // in it, would make every terminal Konsole.
           (terminal == Terminal::Konsole ? "" : "unset KONSOLE_VERSION\n") + commands + "stty -g > " +
           Q("after.stty") + "\n" + TerminalSession::Quote(probe_) + " " + Q("after") + "\n";
  }

  // The program as the matrix runs it, in the display mode asked for.
  std::string Program(const std::string& environment, const std::string& arguments) const {
    return "env -u COLORTERM " + environment + " " + TerminalSession::Quote("KELVARO_DRIVES=C=" + dir_.Str()) + " " +
           TerminalSession::Quote(program_) + arguments;
  }

  bool WaitForFile(const std::string& name, std::chrono::milliseconds timeout) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!std::filesystem::exists(dir_.Path() / name)) {
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(20ms);
    }
    return true;
  }

  // Runs one probe: the cleared screen (into *cleared, when asked), Alt+B,
  // the bands. Empty on success, else what went wrong.
  std::string RunProbe(TerminalSession& session, const std::string& prefix, Probe* probe, Picture* cleared) {
    std::string error;
    if (!WaitForFile(prefix + ".keys-ready", 30s)) return "the probe '" + prefix + "' never got to the key";
    if (cleared) {
      *cleared = session.Screenshot(&error);
      if (!error.empty()) return error;
    }
    if (!session.Keys("alt+b", &error)) return error;
    if (!WaitForFile(prefix + ".bands-ready", 10s)) return "the probe '" + prefix + "' never painted its bands";
    // The bands are complete once two screenshots in a row agree.
    Picture previous = session.Screenshot(&error);
    for (const auto end = std::chrono::steady_clock::now() + 5s; error.empty();) {
      probe->bands = session.Screenshot(&error);
      if (probe->bands.pixels == previous.pixels) break;
      if (std::chrono::steady_clock::now() >= end) return "the bands never settled";
      previous = probe->bands;
    }
    if (!error.empty()) return error;
    if (!session.Keys("Return", &error)) return error;

    std::istringstream palette(dir_.Read(prefix + ".palette"));
    for (std::string line; std::getline(palette, line);) {
      const size_t tab = line.find('\t');
      if (tab == std::string::npos || std::stoi(line.substr(0, tab)) != static_cast<int>(probe->replies.size()))
        return "a garbled palette line: " + line;
      probe->replies.push_back(line.substr(tab + 1));
    }
    if (probe->replies.size() != 16) return "the probe asked for " + std::to_string(probe->replies.size()) + " entries";
    probe->dynamic = dir_.Read(prefix + ".dynamic");
    probe->modes = dir_.Read(prefix + ".modes");
    probe->keys = dir_.Read(prefix + ".keys");
    probe->stty = dir_.Read(prefix + ".stty");
    return "";
  }

  TempDir dir_;
  std::string program_ = KELVARO_BINARY;
  std::string probe_ = KELVARO_TERMINAL_PROBE;
};

class TerminalMatrix : public MatrixSession, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    if (const std::string missing = Missing(std::get<0>(GetParam())); !missing.empty()) GTEST_SKIP() << missing;
  }
};

// Colour n of a Konsole .colorscheme ([ColorN], [ColorNIntense]); black
// when it is not there.
Rgb8 SchemeColour(const std::string& scheme, int n) {
  const std::string section = "[Color" + std::to_string(n % 8) + (n < 8 ? "" : "Intense") + "]\nColor=";
  const size_t at = scheme.find(section);
  Rgb8 c;
  if (at == std::string::npos || std::sscanf(scheme.c_str() + at + section.size(), "%d,%d,%d", &c.r, &c.g, &c.b) != 3)
    return {};
  return c;
}

// The one line the program says in Konsole: what Konsole does, how to keep
// a palette instead, and `also` in it.
void ExpectKonsoleNotice(const std::string& err, const std::string& also) {
  EXPECT_NE(err.find("Konsole does not take palette changes"), std::string::npos) << err;
  EXPECT_NE(err.find("--to konsole -o ~/.local/share/konsole/NAME.colorscheme"), std::string::npos) << err;
  EXPECT_NE(err.find(also), std::string::npos) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

// The colour the terminal reports for ANSI `n`, if it does.
std::optional<Rgb8> Reported(const Probe& p, int n) { return ParseRgb(Unescaped(p.replies[n])); }

TEST_P(TerminalMatrix, ShowsItsColoursAndPutsItBack) {
  const auto [terminal, display, quit] = GetParam();
  // GNU screen 4.09 does not pass 24-bit colours on (38;2 arrives as 2,
  // faint); palette changes reach the outer xterm through its DCS.
  if (InsideScreen(terminal) && display == Display::TrueColor)
    GTEST_SKIP() << "GNU screen 4.09 draws 24-bit colours as faint ones: truecolor cannot show there";
  TerminalCommand command;
  const std::unique_ptr<TerminalSession> owned = SessionFor(terminal, &command);
  TerminalSession& session = *owned;
  std::string commands =
      Program(std::string("KELVARO_DISPLAY=") + (display == Display::TrueColor ? "truecolor" : "palette"), "") + " 2>" +
      Q("stderr.txt") + "\necho $? > " + Q("exit.txt") + "\n";
  // Konsole at its defaults shows Breeze from the system's folder; with a
  // profile, the scheme it names. After the editor, the commands that would
  // set its palette, and the export of what it shows.
  if (terminal == Terminal::Konsole) {
    if (display == Display::TrueColor) GiveKonsoleAProfile();
    commands += KonsoleCommands();
  }
  const std::string started = session.Start(Script(terminal, commands), command);
  if (started.rfind("cannot start", 0) == 0 || started.rfind("no ", 0) == 0)
    GTEST_SKIP() << Name(terminal) << " did not start here: " << started;
  ASSERT_EQ(started, "");

  Probe before, after;
  Picture cleared;
  ASSERT_EQ(RunProbe(session, "before", &before, &cleared), "");
  // Konsole answers from a table of its own: its screen shows the scheme,
  // which the program reads, and draws exactly in 24-bit colours whatever
  // the display setting.
  const bool ignoresPalette = IgnoresPalette(terminal);

  // urxvt 9.30 draws a 24-bit colour as the nearest of the few it
  // allocates (00cd00 and 00ff00 both as 00ff00), so there the grid is only
  // seen drawn and the edit seen changing the sample.
  const bool exact = display == Display::Palette || terminal != Terminal::Urxvt;

  // The start screen: the grid in the terminal's own colours.
  std::string error;
  Cells cells;
  Picture frame;
  std::string mismatch = "no frame";
  const auto showsItsColours = [&, display = display] {
    frame = session.Screenshot(&error);
    cells = Changed(cleared, frame);
    if (!error.empty() || !cells.Plausible()) return false;
    mismatch.clear();
    for (int k = 0; k < 16; ++k) {
      const Rgb8 own = cells.Centre(before.bands, kBandWidth * Ansi(k) + 2, 12);
      const auto reported = Reported(before, Ansi(k));
      const Rgb8 expected = display == Display::Palette || ignoresPalette ? own
                            : reported                                    ? ThroughDac(*reported)
                                                                          : Standard(k);
      const Rgb8 shown = cells.Centre(frame, kGridX + 3 * (k % 4), kGridY + k / 4);
      if (exact && !(shown == expected))
        mismatch += " VGA " + std::to_string(k) + " shows " + Hex(shown) + " not " + Hex(expected) + ";";
      if (!exact && shown == cells.Centre(cleared, kGridX + 3 * (k % 4), kGridY + k / 4))
        mismatch += " VGA " + std::to_string(k) + " not drawn;";
    }
    return mismatch.empty();
  };
  bool shown = false;
  for (const auto end = std::chrono::steady_clock::now() + 20s; !shown && std::chrono::steady_clock::now() < end;)
    shown = showsItsColours();
  ASSERT_EQ(error, "");
  EXPECT_TRUE(shown) << "the start screen's grid:" << mismatch;

  // The edit reaches the screen: the sample shows the raised red.
  const auto start = ignoresPalette ? std::nullopt : Reported(before, kEditedAnsi);
  const Rgb8 base = ignoresPalette ? ThroughDac(cells.Centre(before.bands, kBandWidth * kEditedAnsi + 2, 12))
                    : start        ? ThroughDac(*start)
                                   : Standard(1);
  const Rgb8 edited{EightBits(SixBits(base.r) + kRedSteps), base.g, base.b};
  const Rgb8 unedited = cells.Centre(frame, kSampleX, kSampleY);
  ASSERT_TRUE(session.Keys("Tab Tab Tab Right Right Right Right Right", &error)) << error;
  bool edit = false;
  Rgb8 sample;
  for (const auto end = std::chrono::steady_clock::now() + 10s; !edit && std::chrono::steady_clock::now() < end;) {
    const Picture now = session.Screenshot(&error);
    ASSERT_EQ(error, "");
    sample = cells.Centre(now, kSampleX, kSampleY);
    edit = exact ? sample == edited : !(sample == unedited);
  }
  ASSERT_TRUE(edit) << "the sample shows " << Hex(sample) << ", not the edited " << Hex(edited);

  // Where Alt arrives as an 8-bit character, Alt+X cannot end the program:
  // the status line says to use F10 instead, and F10 does.
  const bool eightBitAlt = AltIsEightBit(terminal);
  const auto changes = [&](const Picture& from, int firstRow, int lastRow) {
    bool changed = false;
    for (const auto end = std::chrono::steady_clock::now() + 10s; !changed && std::chrono::steady_clock::now() < end;) {
      const Picture now = session.Screenshot(&error);
      if (!error.empty()) return false;
      for (int row = firstRow; row <= lastRow && !changed; ++row)
        for (int column = 0; column < kColumns && !changed; ++column)
          changed = !(cells.Centre(now, column, row) == cells.Centre(from, column, row));
    }
    return changed;
  };
  if (quit == Quit::AltX && eightBitAlt) {
    const Picture before8 = session.Screenshot(&error);
    ASSERT_TRUE(session.Keys("alt+x", &error)) << error;
    ASSERT_TRUE(changes(before8, kRows - 1, kRows - 1)) << "the status line said nothing of the 8-bit Alt+X";
    // Still the program's status line, not the screen it left behind.
    const Picture hint = session.Screenshot(&error);
    int drawn = 0;
    for (int column = 0; column < kColumns; ++column)
      drawn += !(cells.Centre(hint, column, kRows - 1) == cells.Centre(cleared, column, kRows - 1));
    ASSERT_GT(drawn, kColumns / 2) << "the 8-bit Alt+X ended the program";
  }
  if (quit == Quit::AltX && !eightBitAlt) {
    ASSERT_TRUE(session.Keys("alt+x", &error)) << error;
  } else {
    // The Quit menu opens below the menu bar.
    const Picture closed = session.Screenshot(&error);
    ASSERT_TRUE(session.Keys(eightBitAlt ? "F10 Right Down" : "alt+q", &error)) << error;
    ASSERT_TRUE(changes(closed, 1, 5)) << "the Quit menu did not open";
    ASSERT_TRUE(session.Keys(quit == Quit::Retain ? "Down Return" : "Return", &error)) << error;
  }
  ASSERT_EQ(RunProbe(session, "after", &after, nullptr), "");
  ASSERT_TRUE(session.WaitForExit(20s)) << "the terminal did not end after its script";
  EXPECT_EQ(dir_.Read("exit.txt"), "0\n");
  // Konsole keeps nothing retained, and the program says so.
  const bool retained = quit == Quit::Retain && !ignoresPalette;
  if (quit == Quit::Retain && ignoresPalette)
    ExpectKonsoleNotice(dir_.Read("stderr.txt"), "F2");
  else
    EXPECT_EQ(dir_.Read("stderr.txt"), "");

  // The palette: what the terminal answers, and what its colours look like.
  for (int n = 0; n < 16; ++n) {
    const Rgb8 bandBefore = cells.Centre(before.bands, kBandWidth * n + 2, 12);
    const Rgb8 bandAfter = cells.Centre(after.bands, kBandWidth * n + 2, 12);
    if (retained && n == kEditedAnsi) {
      const auto now = Reported(after, n);
      if (start || now) {
        ASSERT_TRUE(now) << "ANSI " << n << " unanswered after Retain";
        EXPECT_EQ(Hex(*now), Hex(edited)) << "ANSI " << n << " after Retain";
      }
      EXPECT_EQ(Hex(bandAfter), Hex(edited)) << "ANSI " << n << " as shown after Retain";
    } else {
      EXPECT_EQ(Printable(after.replies[n]), Printable(before.replies[n])) << "ANSI " << n << " answers differently";
      EXPECT_EQ(Hex(bandAfter), Hex(bandBefore)) << "ANSI " << n << " looks different";
    }
  }
  if (terminal == Terminal::Konsole) {
    // Nothing applied, said so, with its own exit code; the screen as it
    // was (the bands above); the export has the colours on the screen.
    for (const char* name : {"apply", "gray"}) {
      EXPECT_EQ(dir_.Read(std::string(name) + ".code"), "5\n") << name;
      ExpectKonsoleNotice(dir_.Read(std::string(name) + ".err"), "nothing was changed");
    }
    EXPECT_EQ(dir_.Read("export.code"), "0\n");
    EXPECT_EQ(dir_.Read("export.err"), "");
    const std::string exported = dir_.Read("exported.colorscheme");
    for (int n = 0; n < 16; ++n)
      EXPECT_EQ(Hex(SchemeColour(exported, n)), Hex(cells.Centre(before.bands, kBandWidth * n + 2, 12)))
          << "ANSI " << n << " as exported and as shown";
  }
  // The dynamic colours: the run never set them, so whatever the way out
  // they answer byte for byte as before, the session's background too
  // (which Konsole ignores, as it does palette changes).
  if (!IgnoresPalette(terminal) && before.dynamic.find("]11;") != std::string::npos) {
    EXPECT_NE(before.dynamic.find("]11;rgb:1010/1818/2020"), std::string::npos) << Printable(before.dynamic);
  }
  EXPECT_EQ(Printable(after.dynamic), Printable(before.dynamic));
  // The terminal as it was: tty modes, private modes, the Alt key.
  EXPECT_EQ(after.stty, before.stty);
  EXPECT_EQ(Printable(after.modes), Printable(before.modes));
  EXPECT_NE(before.keys, "\n") << "Alt+B sent nothing before the run";
  EXPECT_EQ(Printable(after.keys), Printable(before.keys)) << "Alt+B sends other bytes after the run";
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  const auto [terminal, display, quit] = info.param;
  const char* quits[] = {"Retain", "DiscardMenu", "AltX"};
  return std::string(Name(terminal)) + (display == Display::TrueColor ? "TrueColor" : "Palette") +
         quits[static_cast<int>(quit)];
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminalMatrix,
    ::testing::Combine(::testing::Values(Terminal::Xterm, Terminal::XtermMeta, Terminal::Urxvt, Terminal::St,
                                         Terminal::Kitty, Terminal::Alacritty, Terminal::Lxterminal,
                                         Terminal::TmuxInXterm, Terminal::ScreenInXterm, Terminal::TmuxInDefaultXterm,
                                         Terminal::ScreenInDefaultXterm, Terminal::Konsole, Terminal::Foot),
                       ::testing::Values(Display::Palette, Display::TrueColor),
                       ::testing::Values(Quit::Retain, Quit::DiscardMenu, Quit::AltX)),
    CaseName);

}  // namespace

namespace {

// The theme browser in the same terminals: the swatches of the preview
// show each highlighted theme (pixels in the screenshots); Enter keeps it
// (the palette answers after the program); Esc gives every answer back
// byte for byte. The cells of Quit::Retain keep, those of DiscardMenu put
// back with Esc.
class BrowserMatrix : public TerminalMatrix {
 protected:
  // Sixteen colours by ANSI index, none of them the terminals' own.
  static std::vector<Rgb8> Theme(int seed) {
    std::vector<Rgb8> colours;
    for (int n = 0; n < 16; ++n) colours.push_back({seed * 60 + n * 7 + 5, 200 - n * 11, 40 + seed * 50 + n * 3});
    return colours;
  }
  static std::string Kitty(int seed) {
    std::string text;
    const auto colours = Theme(seed);
    for (int n = 0; n < 16; ++n) text += "color" + std::to_string(n) + " #" + Hex(colours[n]) + "\n";
    return text;
  }
  std::string BrowseScript(Display display) const {
    const std::string probe = TerminalOnXvfb::Quote(KELVARO_TERMINAL_PROBE);
    return std::string("printf '") + kUserColours + "'\n" + "stty -g > " + Q("before.stty") + "\n" + probe + " " +
           Q("before") + "\n" +
           "env -u COLORTERM KELVARO_DISPLAY=" + (display == Display::TrueColor ? "truecolor " : "palette ") +
           TerminalOnXvfb::Quote(KELVARO_BINARY) + " --browse " + Q("themes") + " >" + Q("chosen.txt") + " 2>" +
           Q("stderr.txt") + "\n" + "echo $? > " + Q("exit.txt") + "\n" + "stty -g > " + Q("after.stty") + "\n" +
           probe + " " + Q("after") + "\n";
  }
};

// The preview's swatch of VGA colour k on the 80 x 25 screen: its middle cell.
int SwatchColumn(int k) { return 44 + 4 * (k % 8); }
int SwatchRow(int k) { return 4 + 2 * (k / 8); }

TEST_P(BrowserMatrix, ShowsEachThemeAndKeepsOrPutsBack) {
  const auto [terminal, display, quit] = GetParam();
  if (InsideScreen(terminal) && display == Display::TrueColor)
    GTEST_SKIP() << "GNU screen 4.09 draws 24-bit colours as faint ones: truecolor cannot show there";
  const std::string themes = File("themes");
  std::filesystem::create_directories(themes);
  std::ofstream(themes + "/first.conf") << Kitty(1);
  std::ofstream(themes + "/second.conf") << Kitty(2);

  TerminalOnXvfb session(dir_.Path());
  const std::string started = session.Start(BrowseScript(display), CommandFor(terminal, session));
  if (started.rfind("cannot start", 0) == 0 || started.rfind("no ", 0) == 0)
    GTEST_SKIP() << Name(terminal) << " did not start here: " << started;
  ASSERT_EQ(started, "");
  Probe before, after;
  Picture cleared;
  ASSERT_EQ(RunProbe(session, "before", &before, &cleared), "");

  std::string error, mismatch;
  Cells cells;
  const auto showsTheme = [&](int seed) {
    const auto colours = Theme(seed);
    for (const auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;) {
      const Picture frame = session.Screenshot(&error);
      if (!error.empty()) return false;
      cells = Changed(cleared, frame);
      if (!cells.Plausible()) continue;
      mismatch.clear();
      for (int k = 0; k < 16; ++k) {
        const Rgb8 shown = cells.Centre(frame, SwatchColumn(k), SwatchRow(k));
        if (!(shown == colours[static_cast<size_t>(Ansi(k))]))
          mismatch += " VGA " + std::to_string(k) + " shows " + Hex(shown) + ";";
      }
      if (mismatch.empty()) return true;
    }
    return false;
  };
  ASSERT_TRUE(showsTheme(1)) << "the first theme's swatches:" << mismatch << error;
  ASSERT_TRUE(session.Keys("Down", &error)) << error;
  ASSERT_TRUE(showsTheme(2)) << "the second theme's swatches:" << mismatch << error;
  const bool keep = quit == Quit::Retain;
  ASSERT_TRUE(session.Keys(keep ? "Return" : "Escape", &error)) << error;

  ASSERT_EQ(RunProbe(session, "after", &after, nullptr), "");
  ASSERT_TRUE(session.WaitForExit(20s)) << "the terminal did not end after its script";
  EXPECT_EQ(dir_.Read("exit.txt"), keep ? "0\n" : "3\n");
  EXPECT_EQ(dir_.Read("stderr.txt"), "");
  EXPECT_EQ(dir_.Read("chosen.txt"), keep ? themes + "/second.conf\n" : "");

  const auto kept = Theme(2);
  for (int n = 0; n < 16; ++n) {
    const Rgb8 bandBefore = cells.Centre(before.bands, kBandWidth * n + 2, 12);
    const Rgb8 bandAfter = cells.Centre(after.bands, kBandWidth * n + 2, 12);
    if (keep) {
      const auto now = Reported(after, n);
      ASSERT_TRUE(now) << "ANSI " << n << " unanswered after Enter";
      EXPECT_EQ(Hex(*now), Hex(kept[static_cast<size_t>(n)])) << "ANSI " << n << " after Enter";
      EXPECT_EQ(Hex(bandAfter), Hex(kept[static_cast<size_t>(n)])) << "ANSI " << n << " as shown after Enter";
    } else {
      EXPECT_EQ(Printable(after.replies[n]), Printable(before.replies[n])) << "ANSI " << n << " answers differently";
      EXPECT_EQ(Hex(bandAfter), Hex(bandBefore)) << "ANSI " << n << " looks different";
    }
  }
  EXPECT_EQ(after.stty, before.stty);
  EXPECT_EQ(Printable(after.modes), Printable(before.modes));
}

std::string BrowserCaseName(const ::testing::TestParamInfo<Case>& info) {
  const auto [terminal, display, quit] = info.param;
  return std::string(Name(terminal)) + (display == Display::TrueColor ? "TrueColor" : "Palette") +
         (quit == Quit::Retain ? "Enter" : "Esc");
}

INSTANTIATE_TEST_SUITE_P(Terminals, BrowserMatrix,
                         ::testing::Combine(::testing::Values(Terminal::Xterm, Terminal::St, Terminal::Kitty,
                                                              Terminal::Alacritty, Terminal::Lxterminal),
                                            ::testing::Values(Display::Palette, Display::TrueColor),
                                            ::testing::Values(Quit::Retain, Quit::DiscardMenu)),
                         BrowserCaseName);

}  // namespace

namespace {

// --simulate deutan in the same terminals: sixteen bands painted before it
// take the deutan's colours of what the terminal reported (pixels in a
// screenshot) while it runs; after a key every palette answer is byte for
// byte what it was before, and the bands look as they did.
class SimulateMatrix : public TerminalMatrix {
 protected:
  // Rows 1 to 20 of sixteen bands, ANSI colour k in columns 5k .. 5k+4.
  static std::string Bands() {
    std::string out = "\\033[H\\033[2J";
    for (int row = 1; row <= 20; ++row) {
      out += "\\033[" + std::to_string(row) + ";1H";
      for (int k = 0; k < 16; ++k) out += "\\033[" + std::to_string(k < 8 ? 40 + k : 100 + k - 8) + "m     ";
    }
    return out + "\\033[0m\\033[22;1H";
  }
  std::string SimulateScript() const {
    const std::string probe = TerminalOnXvfb::Quote(KELVARO_TERMINAL_PROBE);
    return std::string("printf '") + kUserColours + "'\n" + "stty -g > " + Q("before.stty") + "\n" + probe + " " +
           Q("before") + "\n" + "printf '" + Bands() + "'\n" + TerminalOnXvfb::Quote(KELVARO_BINARY) +
           " --simulate deutan 2>" + Q("stderr.txt") + "\n" + "echo $? > " + Q("exit.txt") + "\n" + "stty -g > " +
           Q("after.stty") + "\n" + probe + " " + Q("after") + "\n";
  }
};

TEST_P(SimulateMatrix, ShowsTheDeutansColoursAndPutsEveryAnswerBack) {
  const auto [terminal, display, quit] = GetParam();
  TerminalOnXvfb session(dir_.Path());
  const std::string started = session.Start(SimulateScript(), CommandFor(terminal, session));
  if (started.rfind("cannot start", 0) == 0 || started.rfind("no ", 0) == 0)
    GTEST_SKIP() << Name(terminal) << " did not start here: " << started;
  ASSERT_EQ(started, "");
  Probe before, after;
  Picture cleared;
  ASSERT_EQ(RunProbe(session, "before", &before, &cleared), "");
  // The probe's bands fill all 80 x 25 cells: where they stand.
  const Cells cells = Changed(cleared, before.bands);
  ASSERT_TRUE(cells.Plausible());

  std::vector<Rgb8> seen;
  for (int n = 0; n < 16; ++n) {
    const auto reported = Reported(before, n);
    ASSERT_TRUE(reported) << "ANSI " << n << " unanswered";
    const color::Rgb viewer = readability::Simulate(color::FromChannels(reported->r, reported->g, reported->b, 8),
                                                    readability::Deficiency::Deutan);
    seen.push_back({color::ToEight(viewer.red), color::ToEight(viewer.green), color::ToEight(viewer.blue)});
  }
  std::string error, mismatch;
  bool shown = false;
  for (const auto end = std::chrono::steady_clock::now() + 20s; !shown && std::chrono::steady_clock::now() < end;) {
    const Picture frame = session.Screenshot(&error);
    ASSERT_EQ(error, "");
    mismatch.clear();
    for (int n = 0; n < 16; ++n) {
      const Rgb8 band = cells.Centre(frame, kBandWidth * n + 2, 10);
      if (!(band == seen[static_cast<size_t>(n)]))
        mismatch += " ANSI " + std::to_string(n) + " shows " + Hex(band) + ", not " + Hex(seen[size_t(n)]) + ";";
    }
    shown = mismatch.empty();
  }
  ASSERT_TRUE(shown) << "the deutan's colours:" << mismatch;
  ASSERT_TRUE(session.Keys("x", &error)) << error;

  ASSERT_EQ(RunProbe(session, "after", &after, nullptr), "");
  ASSERT_TRUE(session.WaitForExit(20s)) << "the terminal did not end after its script";
  EXPECT_EQ(dir_.Read("exit.txt"), "0\n");
  EXPECT_EQ(dir_.Read("stderr.txt"), "");
  for (int n = 0; n < 16; ++n) {
    EXPECT_EQ(Printable(after.replies[n]), Printable(before.replies[n])) << "ANSI " << n << " answers differently";
    EXPECT_EQ(Hex(cells.Centre(after.bands, kBandWidth * n + 2, 12)),
              Hex(cells.Centre(before.bands, kBandWidth * n + 2, 12)))
        << "ANSI " << n << " looks different";
  }
  EXPECT_EQ(after.stty, before.stty);
  EXPECT_EQ(Printable(after.modes), Printable(before.modes));
}

INSTANTIATE_TEST_SUITE_P(Terminals, SimulateMatrix,
                         ::testing::Combine(::testing::Values(Terminal::Xterm, Terminal::Kitty, Terminal::Lxterminal),
                                            ::testing::Values(Display::Palette), ::testing::Values(Quit::DiscardMenu)),
                         [](const ::testing::TestParamInfo<Case>& info) { return Name(std::get<0>(info.param)); });

}  // namespace
