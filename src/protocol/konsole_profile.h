// Konsole shows the colour scheme of its profile whatever a program writes
// to its palette, and answers palette queries from a table of its own: what
// its screen shows is found only in its configuration files. This finds the
// scheme file of the default profile where Konsole itself looks for it.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace protocol {

// Konsole names itself in KONSOLE_VERSION, which a tmux started inside it
// inherits; tmux keeps a palette of its own and draws it, so there the
// palette works.
bool InsideKonsole(const char* konsoleVersion, const char* tmuxSession);

// The folders Konsole reads, user's first: konsolerc in the config folders,
// profiles and colour schemes in the data folders' "konsole" subfolders.
struct KonsoleFolders {
  std::vector<std::filesystem::path> config;
  std::vector<std::filesystem::path> data;
};

// The XDG folders from these variables' values (null or empty for unset):
// XDG_CONFIG_HOME (HOME/.config), XDG_CONFIG_DIRS (/etc/xdg), XDG_DATA_HOME
// (HOME/.local/share), XDG_DATA_DIRS (/usr/local/share:/usr/share).
KonsoleFolders KonsoleFoldersFrom(const char* home, const char* configHome, const char* configDirs,
                                  const char* dataHome, const char* dataDirs);
KonsoleFolders KonsoleFoldersFromEnvironment();

// The scheme Konsole shows when no profile, or a profile without a scheme,
// is set.
constexpr std::string_view kKonsoleDefaultScheme = "Breeze";

struct KonsoleScheme {
  std::string name;            // the scheme the default profile shows
  std::filesystem::path file;  // its .colorscheme; empty when there is none
};

// The default profile (konsolerc's [Desktop Entry] DefaultProfile=), its
// [Appearance] ColorScheme=, and that scheme's NAME.colorscheme, each in the
// first folder that has it. A scheme that no folder has is shown by Konsole
// as its built-in table, the one its answers come from.
KonsoleScheme FindKonsoleScheme(const KonsoleFolders& folders);

}  // namespace protocol
