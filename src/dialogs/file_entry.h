// One directory entry of the file list, and the sorted collection that holds
// a directory's entries: files first, then directories, then "..".
#pragma once
#include <cstdint>
#include <string>

#include "framework/collection.h"

// The attribute, time, size and name parts of a DOS find result.
struct TFileEntry {
  uint8_t Attributes = 0;  // DOS attribute bits; 0x10 marks a directory
  // Packed date (high word) and time (low word), as DOS keeps them.
  uint32_t Timestamp = 0;
  int32_t Size = 0;
  std::string Name;  // the 8.3 name, upper case, at most 12 characters
};

constexpr uint8_t kDirectoryAttr = 0x10;
constexpr std::size_t kMaxEntryName = 12;

inline bool IsDirectory(const TFileEntry& entry) { return (entry.Attributes & kDirectoryAttr) != 0; }

// -1 when a comes before b, 0 for equal names, 1 when a comes after b: ".."
// last, directories after files, otherwise the names byte by byte with a
// prefix before the longer name.
int CompareEntries(const TFileEntry& a, const TFileEntry& b);

// Owns its entries; an entry whose name is already present is refused.
class TFileEntryList : public TSortedCollectionOf<TFileEntry> {
 public:
  TFileEntryList() : TSortedCollectionOf<TFileEntry>(5, 5) {}
  int Compare(const void* key1, const void* key2) const override;
};
