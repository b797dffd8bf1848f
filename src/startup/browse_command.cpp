#include "startup/browse_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "browser/browser_app.h"
#include "browser/theme_catalog.h"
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

formats::ThemePalette PaletteOf(const color::Theme& theme, const TStartColours& start) {
  formats::ThemePalette palette;
  for (size_t n = 0; n < 16; ++n)
    palette[n] = theme.colors[n] ? *theme.colors[n] : start[static_cast<size_t>(color::AnsiToVga(static_cast<int>(n)))];
  return palette;
}

// The chosen file's path for a script: as it is where standard output is a
// pipe or a file, with visible escapes where it is a terminal.
bool PrintPath(const std::string& path) {
  const std::string shown = isatty(STDOUT_FILENO) ? term::VisibleText(path) : path;
  return std::fprintf(stdout, "%s\n", shown.c_str()) >= 0 && std::fflush(stdout) == 0;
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
    struct stat st {};
    if (!parsed.Has("--force") && lstat(out.c_str(), &st) == 0) {
      std::fprintf(stderr, "kelvaro: %s: exists; use --force\n", term::VisibleText(out).c_str());
      return kExitFailed;
    }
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
  if (to && !WriteThemeOutput(to->write(PaletteOf(kept->theme, start)), to->binary, out, parsed.Has("--force"), &code))
    return code;
  if (!PrintPath(kept->path)) return kExitFailed;
  return kExitOk;
}
