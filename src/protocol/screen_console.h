// The screen console: start-up messages go to the controlling terminal,
// not to standard output, so they cannot be redirected. Without a
// controlling terminal they go to standard error.
#pragma once
#include <functional>
#include <string>

namespace protocol {

// Writes line as a line of its own at the cursor.
void ConsoleWriteLine(const std::string& line);

// Lets a test collect the lines instead; an empty sink goes back to the
// terminal.
using ConsoleSink = std::function<void(const std::string& line)>;
void InstallConsoleSink(ConsoleSink sink);

}  // namespace protocol
