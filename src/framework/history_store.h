// The earlier entries of every history list, kept for the whole run. Lists
// are told apart by an id; all history views with the same id share one
// list. Newest first; an entry added again moves to the front; empty texts
// are not kept. All lists together hold at most kHistoryBytes of text; the
// oldest entries of any list go first when that is exceeded.
#pragma once
#include <cstdint>
#include <string>

constexpr int kHistoryBytes = 1024;

void HistoryAdd(uint16_t id, const std::string& text);
int HistoryCount(uint16_t id);
// Entry index of list id, 0 the newest; empty outside 0..HistoryCount-1.
std::string HistoryStr(uint16_t id, int index);
// Forgets every list.
void ClearHistory();
