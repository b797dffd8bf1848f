#include "framework/history_store.h"

#include <algorithm>
#include <deque>

namespace {

struct HistoryEntry {
  uint16_t id;
  std::string text;
};

// Each entry costs its text and a little for the id, as in a packed block.
int Cost(const HistoryEntry& e) { return static_cast<int>(e.text.size()) + 2; }

struct HistoryStore {
  std::deque<HistoryEntry> entries;  // newest first, all lists together
  int bytes = 0;
};

HistoryStore& Store() {
  static HistoryStore store;
  return store;
}

}  // namespace

void HistoryAdd(uint16_t id, const std::string& text) {
  if (text.empty()) return;
  HistoryStore& s = Store();
  const auto same = std::find_if(s.entries.begin(), s.entries.end(), [&](const HistoryEntry& e) {
    return e.id == id && e.text == text;
  });
  if (same != s.entries.end()) {
    s.bytes -= Cost(*same);
    s.entries.erase(same);
  }
  s.entries.push_front({id, text});
  s.bytes += Cost(s.entries.front());
  // The newest entry always stays, even one larger than the whole store.
  while (s.bytes > kHistoryBytes && s.entries.size() > 1) {
    s.bytes -= Cost(s.entries.back());
    s.entries.pop_back();
  }
}

int HistoryCount(uint16_t id) {
  const HistoryStore& s = Store();
  return static_cast<int>(std::count_if(s.entries.begin(), s.entries.end(),
                                        [id](const HistoryEntry& e) { return e.id == id; }));
}

std::string HistoryStr(uint16_t id, int index) {
  if (index < 0) return std::string();
  for (const HistoryEntry& e : Store().entries)
    if (e.id == id && index-- == 0) return e.text;
  return std::string();
}

void ClearHistory() {
  HistoryStore& s = Store();
  s.entries.clear();
  s.bytes = 0;
}
