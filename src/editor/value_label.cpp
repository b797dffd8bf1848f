/*
 * Replaces a label's text and redraws it at once.
 */
#include "editor/value_label.h"

void TValueLabel::SetText(const std::string& newText) {
  text = newText;
  DrawView();
}
