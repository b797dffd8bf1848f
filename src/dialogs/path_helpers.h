// Questions the file and directory dialogs ask about DOS path texts before
// they accept what the user typed or picked. Plain functions without state;
// the ones that touch the disk ask the DOS they are handed.
// DOS errors (no match, invalid drive, path not found) make a Boolean false.
//
// Separators: the dialogs produce backslashes, but the DOS layer also takes
// "/", so these helpers count "/" as a separator wherever they look for one
// (leading "/" is absolute, SplitPath splits at it). ExpandPath writes
// backslashes only, naming the same entry the DOS layer would find.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "dos/dos.h"

inline constexpr std::size_t kMaxDirPart = 67;  // a directory text of the dialogs
inline constexpr std::size_t kMaxNamePart = 8;  // the name of an 8.3 file name
inline constexpr std::size_t kMaxExtPart = 4;   // the extension, its dot included

// Characters a file name may not hold. Backslash and colon are not among
// them, so a directory part passes.
inline constexpr std::string_view ForbiddenNameChars = ";,=+<>|\"[] ";

// True when DOS accepts the letter (upper case, A to Z) as the default
// drive. Selects it for a moment and always restores the default drive; no
// disk is read, so a drive without a disk counts as existing.
bool DriveExists(dos::Dos& dos, char letter);

// True when the path, in any form, names an existing directory or a drive
// root DOS has. A trailing backslash makes no difference.
bool IsValidDirectory(dos::Dos& dos, const std::string& path);

// True when the first entry a directory search finds for the path, taken
// exactly as passed, is a directory. A drive root or a path ending in a
// backslash finds nothing; a pattern counts when its first match does.
bool IsDirectoryEntry(dos::Dos& dos, const std::string& path);

// True when the path's directory part (if any) is a valid directory and
// neither it nor the name part holds a forbidden character. The extension
// is not examined, and the file need not exist. A last part that is a long
// name (dos::IsLongName) is legal as a whole when the path fits DOS's 79.
bool IsLegalFileName(dos::Dos& dos, const std::string& path);

// The last part of a path: what follows its last separator or colon.
std::string LastPathPart(const std::string& path);

// The current directory of the default drive as a full path ending in a
// backslash: "C:\" at the root, "C:\PAL\" below it. DOS's answer is at most
// 67 characters; the backslash after it is kept even then, because a folder
// text that lost it would name another entry once a file name is appended.
std::string CurrentDirectory(dos::Dos& dos);

// Trims the blanks from text (cut to 79), then tells whether it is relative:
// empty, or neither starting with a separator nor having a colon second.
bool IsRelativeName(std::string& text);

// The text without leading and trailing blanks (code 32 only).
std::string TrimBlanks(const std::string& text);

// The text with every "?" and "*" left out.
std::string StripWildcards(const std::string& text);

// The full path "X:\..." the path names: the default drive when none is
// given, relative paths from the drive's current directory (its root when
// DOS refuses the drive), letters upper case, "." removed, ".." taking away
// the component before it but never the root, a trailing separator kept as
// a backslash, a bare "X:" the drive's current directory. Cut to 79.
std::string ExpandPath(dos::Dos& dos, const std::string& path);

// Takes the path apart: dir up to and including the last separator or colon
// (cut to 67), name up to the first dot after it (cut to 8), ext the rest
// from that dot (cut to 4). What a part cannot hold is dropped, not moved
// on: "ABCDEFGHIJ.PAL" gives "ABCDEFGH" and ".PAL".
void SplitPath(const std::string& path, std::string& dir, std::string& name, std::string& ext);
