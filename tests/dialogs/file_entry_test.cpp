/*
 * Checks the order of directory entries twice: CompareEntries on single pairs, then a
 * TFileEntryList that must hold that order however its entries arrive. The two helpers zero the
 * time and size, so entries differ only in name and attribute byte.
 */
#include "dialogs/file_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 0x20 is the DOS archive attribute and 0x10, used below, the directory attribute.
TFileEntry File(const std::string& name) { return TFileEntry{0x20, 0, 0, name}; }
TFileEntry Dir(const std::string& name) { return TFileEntry{0x10, 0, 0, name}; }

TEST(CompareEntries, FilesThenDirectoriesThenTheParentByteOrderWithinEach) {
  const struct {
    TFileEntry a, b;
    int expected;
  } cases[] = {
      {File("A.PAL"), File("A.PAL"), 0},    {File("X"), Dir("X"), 0},  // equal names are equal, whatever they are
      {Dir(".."), File("ZZZ"), 1},          {File("ZZZ"), Dir(".."), -1},
      {Dir(".."), Dir("SUB"), 1},           {Dir("AAA"), File("ZZZ"), 1},
      {File("ZZZ"), Dir("AAA"), -1},        {File("A.PAL"), File("A1.PAL"), -1},  // "." before digits
      {File("A1.PAL"), File("AB.PAL"), -1},                                       // digits before letters
      {File("AB"), File("AB.PAL"), -1},                                           // a prefix first
      {File("AB.PAL"), File("AB"), 1},      {Dir("PLAIN"), Dir("PAINTS"), 1},
      {File("\x80X"), File("ZZ"), 1},  // bytes compare unsigned
  };
  // The match is exact, so a result with the right sign but another magnitude, such as 2 for 1,
  // fails too.
  for (const auto& k : cases) EXPECT_EQ(CompareEntries(k.a, k.b), k.expected) << k.a.Name << " vs " << k.b.Name;
}

TEST(FileEntryList, KeepsTheOrderAndRefusesAnEqualName) {
  TFileEntryList list;
  EXPECT_EQ(list.Limit(), 5);
  EXPECT_EQ(list.Delta(), 5);
  for (const TFileEntry& e :
       {Dir(".."), Dir("SUB"), File("PINK.PAL"), File("A.PAL"), Dir("PAINTS"), File("A1.PAL"), File("AB.PAL")})
    list.Insert(new TFileEntry(e));
  EXPECT_EQ(list.Insert(new TFileEntry(File("A.PAL"))), -1);  // refused, and freed by the list

  // Reading back by index shows the sorted order, with A.PAL present once after the refused
  // insert.
  std::vector<std::string> names;
  for (int i = 0; i < list.Count(); ++i) names.push_back(list.At(i)->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"A.PAL", "A1.PAL", "AB.PAL", "PINK.PAL", "PAINTS", "SUB", ".."}));
}

}  // namespace
