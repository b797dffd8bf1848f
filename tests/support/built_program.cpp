/*
 * Turns KELVARO_BINARY, which the build must define, into a std::string.
 */
#include "support/program_in_pty.h"

#include <string>

namespace testing_support {

std::string BuiltProgram() { return KELVARO_BINARY; }

}  // namespace testing_support
