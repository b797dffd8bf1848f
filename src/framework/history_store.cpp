/*
 * Keeps all lists in one deque, whose order gives both the recency within each list and the order
 * of eviction, while bytes tracks the total cost.
 */
#include "framework/history_store.h"

#include <algorithm>

void THistoryStore::Add(uint16_t id, const std::string& text) {
  if (text.empty()) return;
  const auto same =
      std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.id == id && e.text == text; });
  if (same != entries.end()) {
    // Taken off before the text is added again, so a repeated "abc" is charged 5 once, not twice.
    bytes -= Cost(*same);
    entries.erase(same);
  }
  entries.push_front({id, text});
  bytes += Cost(entries.front());
  // The newest entry always stays, even one larger than the whole store.
  while (bytes > kHistoryBytes && entries.size() > 1) {
    bytes -= Cost(entries.back());
    entries.pop_back();
  }
}

int THistoryStore::Count(uint16_t id) const {
  return static_cast<int>(std::count_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; }));
}

std::string THistoryStore::Str(uint16_t id, int index) const {
  if (index < 0) return std::string();
  // index counts down only on entries with this id, because && tests the id first.
  for (const Entry& e : entries)
    if (e.id == id && index-- == 0) return e.text;
  return std::string();
}
