// The one way a modal view is run: created by the caller, run inside its
// owner, read by the caller, destroyed at the end of the run.
#pragma once
#include <cstdint>
#include <memory>

#include "framework/group.h"

// Runs view modally inside owner; afterwards(view) reads what the caller
// needs before the view is destroyed. The command that ended the run.
template <typename View, typename Afterwards>
uint16_t ExecModal(TGroup& owner, std::unique_ptr<View> view, Afterwards&& afterwards) {
  const uint16_t command = owner.ExecView(view.get());
  afterwards(*view);
  return command;
}

template <typename View>
uint16_t ExecModal(TGroup& owner, std::unique_ptr<View> view) {
  return owner.ExecView(view.get());
}
