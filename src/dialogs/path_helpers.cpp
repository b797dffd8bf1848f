#include "dialogs/path_helpers.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "dos/dos.h"
#include "dos/dos_names.h"
#include "terminal/ascii_case.h"

namespace {

constexpr char kBlank = ' ';

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string Cut(std::string text, std::size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

bool HoldsForbiddenChar(const std::string& text) { return text.find_first_of(ForbiddenNameChars) != std::string::npos; }

char DriveLetter(int drive) { return static_cast<char>('A' + drive); }

// Adds the components of text from pos on to the ones already there: empty
// ones and "." fall away, ".." takes the one before it (none above the root).
void AddComponents(const std::string& text, std::size_t pos, std::vector<std::string>& components) {
  std::string part;
  auto finish = [&components, &part] {
    if (part == "..") {
      if (!components.empty()) components.pop_back();
    } else if (!part.empty() && part != ".") {
      components.push_back(part);
    }
    part.clear();
  };
  for (; pos < text.size(); ++pos) {
    if (IsSeparator(text[pos]))
      finish();
    else
      part += term::AsciiUpper(text[pos]);
  }
  finish();
}

// The first directory search for pattern found an entry with the directory bit.
bool FindsDirectoryFirst(dos::Dos& dos, const std::string& pattern) {
  dos::SearchRec rec;
  if (dos.FindFirst(pattern, dos::faDirectory, rec) != dos::errNone) return false;
  return (rec.attr & dos::faDirectory) != 0;
}

}  // namespace

bool DriveExists(dos::Dos& d, char letter) {
  const int remembered = d.GetDefaultDrive();
  const int wanted = letter - 'A';
  d.SelectDrive(wanted);
  // DOS refuses a drive it does not have by keeping the default drive.
  if (d.GetDefaultDrive() != wanted) return false;
  d.SelectDrive(remembered);
  return true;
}

bool IsValidDirectory(dos::Dos& dos, const std::string& path) {
  std::string expanded = ExpandPath(dos, path);
  // A root cannot be searched for; whether DOS has the drive is the answer.
  if (expanded.size() <= 3) return DriveExists(dos, expanded[0]);
  if (expanded.back() == '\\') expanded.pop_back();
  return FindsDirectoryFirst(dos, expanded);
}

bool IsDirectoryEntry(dos::Dos& dos, const std::string& path) { return FindsDirectoryFirst(dos, path); }

std::string LastPathPart(const std::string& path) {
  const std::size_t lastCut = path.find_last_of("\\/:");
  return lastCut == std::string::npos ? path : path.substr(lastCut + 1);
}

bool IsLegalFileName(dos::Dos& dos, const std::string& path) {
  const std::string last = LastPathPart(path);
  if (dos::IsLongName(last)) {
    const std::string dir = path.substr(0, path.size() - last.size());
    return path.size() <= dos::kMaxPath && (dir.empty() || IsValidDirectory(dos, dir));
  }
  std::string dir, name, ext;
  SplitPath(path, dir, name, ext);
  if (!dir.empty() && !IsValidDirectory(dos, dir)) return false;
  return !HoldsForbiddenChar(name) && !HoldsForbiddenChar(dir);
}

std::string CurrentDirectory(dos::Dos& d) {
  std::string result{DriveLetter(d.GetDefaultDrive()), ':', '\\'};
  std::string fromRoot;
  // The default drive is always one DOS has; should it refuse all the same,
  // its root is the best answer there is.
  if (d.GetCurrentDirectory(0, fromRoot) == dos::errNone) result += fromRoot;
  result = Cut(result, kMaxDirPart);
  if (result.size() > 3) result += '\\';
  return result;
}

bool IsRelativeName(std::string& text) {
  text = Cut(TrimBlanks(text), dos::kMaxPath);
  if (text.empty()) return true;
  return !IsSeparator(text[0]) && !(text.size() > 1 && text[1] == ':');
}

std::string TrimBlanks(const std::string& text) {
  const std::size_t first = text.find_first_not_of(kBlank);
  if (first == std::string::npos) return "";
  const std::size_t last = text.find_last_not_of(kBlank);
  return text.substr(first, last - first + 1);
}

std::string StripWildcards(const std::string& text) {
  std::string result;
  std::copy_if(text.begin(), text.end(), std::back_inserter(result), [](char c) { return c != '?' && c != '*'; });
  return result;
}

std::string ExpandPath(dos::Dos& d, const std::string& path) {
  int drive = d.GetDefaultDrive();
  std::size_t pos = 0;
  if (path.size() >= 2 && path[1] == ':' && IsAsciiLetter(path[0])) {
    drive = term::AsciiUpper(path[0]) - 'A';
    pos = 2;
  }

  std::vector<std::string> components;
  const bool fromRoot = pos < path.size() && IsSeparator(path[pos]);
  if (!fromRoot) {
    std::string current;
    // A drive DOS refuses has no current directory; its root stands in.
    if (d.GetCurrentDirectory(drive + 1, current) == dos::errNone) AddComponents(current, 0, components);
  }
  AddComponents(path, pos, components);

  std::string result{DriveLetter(drive), ':', '\\'};
  for (std::size_t k = 0; k < components.size(); ++k) {
    if (k > 0) result += '\\';
    result += components[k];
  }
  if (!components.empty() && path.size() > pos && IsSeparator(path.back())) result += '\\';
  return Cut(result, dos::kMaxPath);
}

void SplitPath(const std::string& path, std::string& dir, std::string& name, std::string& ext) {
  const std::size_t lastCut = path.find_last_of("\\/:");
  const std::size_t nameStart = lastCut == std::string::npos ? 0 : lastCut + 1;
  dir = Cut(path.substr(0, nameStart), kMaxDirPart);
  const std::size_t dot = path.find('.', nameStart);
  if (dot == std::string::npos) {
    name = Cut(path.substr(nameStart), kMaxNamePart);
    ext.clear();
  } else {
    name = Cut(path.substr(nameStart, dot - nameStart), kMaxNamePart);
    ext = Cut(path.substr(dot), kMaxExtPart);
  }
}
