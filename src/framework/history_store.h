// The earlier entries of every history list, kept for the program's whole
// run. Lists are told apart by an id; all history views with the same id
// share one list. Newest first; an entry added again moves to the front;
// empty texts are not kept. All lists together hold at most kHistoryBytes
// of text; the oldest entries of any list go first when that is exceeded.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

constexpr int kHistoryBytes = 1024;

class THistoryStore {
 public:
  void Add(uint16_t id, const std::string& text);
  int Count(uint16_t id) const;
  // Entry index of list id, 0 the newest; empty outside 0..Count-1.
  std::string Str(uint16_t id, int index) const;

 private:
  struct Entry {
    uint16_t id;
    std::string text;
  };
  // Each entry costs its text and a little for the id, as in a packed block.
  static int Cost(const Entry& e) { return static_cast<int>(e.text.size()) + 2; }

  std::deque<Entry> entries;  // newest first, all lists together
  int bytes = 0;
};
