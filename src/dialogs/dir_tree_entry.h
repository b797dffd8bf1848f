// One line of the directory tree list: the text it shows and the directory
// it stands for. The list of them keeps insertion order and owns its lines.
#pragma once
#include <string>
#include <string_view>

#include "framework/collection.h"

struct TDirTreeEntry {
  TDirTreeEntry(std::string_view displayLine, std::string_view dirPath) : DisplayLine(displayLine), DirPath(dirPath) {}

  std::string DisplayLine;  // indentation, a three-character connector, the name
  // A full path without a trailing backslash, a drive root with its
  // backslash ("C:\"), or "Drives" for the line that leads to the drive list.
  std::string DirPath;
};

// A new entry holding copies of both texts, or nullptr when memory runs out.
TDirTreeEntry* NewTreeEntry(std::string_view displayLine, std::string_view dirPath);

// The lines of one tree or drive list, in the order they were appended.
class TDirEntryList : public TCollectionOf<TDirTreeEntry> {
 public:
  static constexpr int kInitialCapacity = 5;
  static constexpr int kGrowthStep = 5;
  TDirEntryList() : TCollectionOf<TDirTreeEntry>(kInitialCapacity, kGrowthStep) {}
};
