#include "startup/browse_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "browser/browser_app.h"
#include "browser/theme_catalog.h"
#include "dos/host_file_links.h"
#include "dos/host_files.h"
#include "formats/format_table.h"
#include "startup/option_commands.h"
#include "startup/theme_files.h"
#include "terminal/visible_text.h"

namespace {

const char* const kCommand = "--browse";

// Where the browser looked, for the message that it found nothing.
std::string PlacesText(const std::vector<TThemePlace>& places) {
  std::string text;
  for (size_t i = 0; i < places.size(); ++i) text += (i ? ", " : "") + term::VisibleText(places[i].path);
  return text;
}

// The kept theme as the terminal showed it: a colour it lacks is the
// terminal's own from the start; its name, else its file's.
color::Theme AsShown(const TThemeEntry& kept, const TStartColours& start) {
  color::Theme theme = kept.theme;
  for (size_t n = 0; n < 16; ++n)
    if (!theme.colors[n]) theme.colors[n] = start[static_cast<size_t>(color::AnsiToVga(static_cast<int>(n)))];
  if (theme.name.empty()) theme.name = NameFromOperand(kept.path);
  return theme;
}

// The chosen file's path for a script: as it is where standard output is a
// pipe or a file, with visible escapes where it is a terminal. A failed
// write is the option commands' one check's to report.
void PrintPath(const std::string& path) {
  const std::string shown = isatty(STDOUT_FILENO) ? term::VisibleText(path) : path;
  std::fprintf(stdout, "%s\n", shown.c_str());
}

// Refuses, before the screen is taken, an output the save at the end would
// refuse: an existing file without --force, anything but a file, a device
// or an open descriptor (those are written into), a folder that is not
// there. False, having said why.
bool OutputCanBeWritten(const std::string& path, bool mayReplace) {
  dos::HostEntry at;
  std::string error;
  if (dos::FindHostEntry(path, at, &error)) {
    if (!at.exists || at.kernelLink || S_ISCHR(at.st.st_mode)) return true;
    if (!S_ISREG(at.st.st_mode))
      error = dos::kNotARegularFile;
    else if (!mayReplace)
      error = "exists; use --force";
    else
      return true;
  }
  std::fprintf(stderr, "kelvaro: %s: %s\n", term::VisibleText(path).c_str(), term::VisibleText(error).c_str());
  return false;
}

}  // namespace

int RunBrowseCommand(const OptionArguments& parsed, ProgramHost& host) {
  int code = kExitOk;
  const formats::Format* to = nullptr;
  const std::string out = parsed.Value("-o");
  if (parsed.Has("--to") != parsed.Has("-o")) return UsageError("--browse: --to FORMAT and -o OUT go together");
  if (parsed.Has("--force") && !parsed.Has("-o")) return UsageError("--browse: --force needs --to FORMAT -o OUT");
  if (parsed.Has("--to")) {
    if (!(to = WritableFormat(kCommand, parsed.Value("--to"), &code))) return code;
    // Standard output carries the chosen path.
    if (out.empty() || out == "-") return UsageError("--browse: -o needs a file: standard output takes the path");
    if (!OutputCanBeWritten(out, parsed.Has("--force"))) return kExitFailed;
  }
  if (const int refused = StartupRefusal(host.Vga()); refused != kExitOk) return refused;

  const std::vector<TThemePlace> places = parsed.operands.empty()
                                              ? DefaultThemePlaces(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"))
                                              : NamedThemePlaces(parsed.operands);
  const TThemeCatalog catalog = FindThemes(places);
  if (catalog.entries.empty()) {
    const std::string notThemes = NotThemesText(catalog.notThemes);
    std::fprintf(stderr, "kelvaro: --browse: no themes in %s%s%s\n", PlacesText(places).c_str(),
                 notThemes.empty() ? "" : "; ", notThemes.c_str());
    return kExitFailed;
  }

  const TThemeEntry* kept = nullptr;
  TStartColours start{};
  const int session = host.RunScreenSession([&](term::Terminal& terminal) {
    TBrowserApp app(terminal, host.Vga(), catalog);
    app.Run();
    kept = app.Kept;
    start = app.Start;
    return kept ? kExitOk : kExitPutBack;
  });
  if (session != kExitOk) return session;
  if (to && !WriteThemeAs(*to, AsShown(*kept, start), kept->path, out, parsed.Has("--force"), &code)) return code;
  PrintPath(kept->path);
  return kExitOk;
}
