/*
 * Hands RunProgram the arguments without the program name, on a machine already set up.
 */
#include <string>
#include <vector>

#include "startup/program_entry.h"
#include "startup/real_machine.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  RealMachine machine;
  machine.SetUp();
  ProgramRun run;
  return RunProgram(args, machine, run);
}
