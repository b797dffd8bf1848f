#include "protocol/konsole_profile.h"

#include <cstdlib>
#include <fstream>
#include <optional>

namespace protocol {

namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool Set(const char* value) { return value && *value; }

// A colon-separated list of folders; the empty entries dropped.
std::vector<std::filesystem::path> FolderList(std::string_view list) {
  std::vector<std::filesystem::path> folders;
  while (!list.empty()) {
    const size_t colon = list.find(':');
    const std::string_view entry = list.substr(0, colon);
    if (!entry.empty()) folders.emplace_back(entry);
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  return folders;
}

// The value of key in [section] of a KDE configuration file; none when the
// file, the section or the key is missing.
std::optional<std::string> ConfigValue(const std::filesystem::path& file, std::string_view section,
                                       std::string_view key) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  bool inSection = false;
  for (std::string line; std::getline(in, line);) {
    const std::string_view text = Trimmed(line);
    if (text.empty() || text.front() == '#') continue;
    if (text.front() == '[') {
      inSection = text == "[" + std::string(section) + "]";
      continue;
    }
    const size_t equals = text.find('=');
    if (inSection && equals != std::string_view::npos && Trimmed(text.substr(0, equals)) == key)
      return std::string(Trimmed(text.substr(equals + 1)));
  }
  return std::nullopt;
}

// The first of the folders' konsole/NAME files that exists; empty if none.
std::filesystem::path FindDataFile(const std::vector<std::filesystem::path>& data, const std::string& name) {
  std::error_code ignored;
  for (const auto& folder : data) {
    const std::filesystem::path file = folder / "konsole" / name;
    if (std::filesystem::is_regular_file(file, ignored)) return file;
  }
  return {};
}

// The profile file konsolerc names: the user's konsolerc wins over the
// system's. Empty when none is named or the one named is not there.
std::filesystem::path DefaultProfile(const KonsoleFolders& folders) {
  for (const auto& folder : folders.config) {
    const auto name = ConfigValue(folder / "konsolerc", "Desktop Entry", "DefaultProfile");
    if (!name || name->empty()) continue;
    std::error_code ignored;
    if (std::filesystem::path(*name).is_absolute())
      return std::filesystem::is_regular_file(*name, ignored) ? std::filesystem::path(*name) : std::filesystem::path();
    return FindDataFile(folders.data, *name);
  }
  return {};
}

}  // namespace

bool InsideKonsole(const char* konsoleVersion, const char* tmuxSession) {
  return Set(konsoleVersion) && !Set(tmuxSession);
}

KonsoleFolders KonsoleFoldersFrom(const char* home, const char* configHome, const char* configDirs,
                                  const char* dataHome, const char* dataDirs) {
  const std::filesystem::path homeFolder = Set(home) ? home : "";
  KonsoleFolders folders;
  // The user's own folders mean nothing without a home to put them in.
  if (Set(configHome))
    folders.config.emplace_back(configHome);
  else if (Set(home))
    folders.config.push_back(homeFolder / ".config");
  for (auto& folder : FolderList(Set(configDirs) ? configDirs : "/etc/xdg")) folders.config.push_back(folder);
  if (Set(dataHome))
    folders.data.emplace_back(dataHome);
  else if (Set(home))
    folders.data.push_back(homeFolder / ".local" / "share");
  for (auto& folder : FolderList(Set(dataDirs) ? dataDirs : "/usr/local/share:/usr/share"))
    folders.data.push_back(folder);
  return folders;
}

KonsoleFolders KonsoleFoldersFromEnvironment() {
  return KonsoleFoldersFrom(std::getenv("HOME"), std::getenv("XDG_CONFIG_HOME"), std::getenv("XDG_CONFIG_DIRS"),
                            std::getenv("XDG_DATA_HOME"), std::getenv("XDG_DATA_DIRS"));
}

KonsoleScheme FindKonsoleScheme(const KonsoleFolders& folders) {
  KonsoleScheme scheme{std::string(kKonsoleDefaultScheme), {}};
  if (const std::filesystem::path profile = DefaultProfile(folders); !profile.empty())
    if (auto named = ConfigValue(profile, "Appearance", "ColorScheme"); named && !named->empty())
      scheme.name = std::move(*named);
  // A name is a file name, never a path out of the folder.
  if (scheme.name.find('/') == std::string::npos)
    scheme.file = FindDataFile(folders.data, scheme.name + ".colorscheme");
  return scheme;
}

}  // namespace protocol
