/*
 * Carries a theme from a host file or standard input into a color::Theme, and from a theme to
 * bytes in a file or on standard output. Reading takes in the whole content up to a fixed limit,
 * settles the format by name or by detection, and only then parses. Writing builds all the bytes
 * before an output is opened, so a theme the format cannot hold leaves the target untouched.
 * Failures set *exitCode and return false or null; on success the code is left as it was.
 * ThemeFormatOf instead answers a failure with an empty string.
 */
#include "startup/theme_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "dos/host_files.h"
#include "formats/format_table.h"
#include "formats/system_read_options.h"
#include "startup/option_commands.h"
#include "startup/program_entry.h"
#include "terminal/visible_text.h"

namespace {

// Returns false in every case, so that a caller can print the reason, set the exit code and leave
// in a single return statement.
bool Refuse(const std::string& operand, const std::string& what, int* exitCode) {
  std::fprintf(stderr, "kelvaro: %s: %s\n", OperandShown(operand).c_str(), term::VisibleText(what).c_str());
  *exitCode = kExitFailed;
  return false;
}

// Appends until end of input. Empty input counts as success here and is left for format detection
// or the parser to judge.
bool ReadStandardInput(std::string& content, std::string* error) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    // A signal that interrupts the read before any byte came is no failure: the read is tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = dos::DescribeHostError(errno);
      return false;
    }
    if (n == 0) return true;
    content.append(buffer, static_cast<size_t>(n));
    // Checked after each chunk, so endless input stops within one buffer of the limit. Exactly
    // 1048576 bytes pass; one more is refused.
    if (content.size() > kMaxThemeBytes) {
      *error = "too large (more than " + std::to_string(kMaxThemeBytes) + " bytes)";
      return false;
    }
  }
}

// A scheme named for a format whose files hold one palette is a mistake.
bool SchemeFits(const formats::Format& format, const std::string& scheme, int* exitCode) {
  if (scheme.empty() || format.schemes) return true;
  *exitCode = UsageError("--scheme: a " + std::string(format.name) + " file holds one palette, no schemes to choose");
  return false;
}

// The words for an output file that could not be written: a new file's
// "not found" is its folder's, so that is named.
std::string OutputFault(const std::string& outPath, const std::string& error) {
  const std::filesystem::path folder = std::filesystem::path(outPath).parent_path();
  struct stat st {};
  // A bare file name has no parent path and keeps the original error, as does a folder that exists
  // or whose stat fails for another reason than ENOENT.
  if (!folder.empty() && stat(folder.c_str(), &st) != 0 && errno == ENOENT)
    return "the folder " + folder.string() + " does not exist";
  return error;
}

std::string Candidates(const std::vector<const formats::Format*>& found) {
  std::string names;
  // The last name is joined with "or", the earlier ones with commas: three formats a, b and c give
  // "a, b or c", two give "a or b", one stands alone.
  for (size_t i = 0; i < found.size(); ++i)
    names += (i ? (i + 1 == found.size() ? " or " : ", ") : "") + std::string(found[i]->name);
  return names;
}

}  // namespace

std::string OperandShown(const std::string& operand) {
  return operand == "-" ? "(standard input)" : term::VisibleText(operand);
}

// Unknown and read-only formats get separate messages. The name is echoed through VisibleText only
// when unknown, since a name that was found is one the table knows.
const formats::Format* WritableFormat(const char* command, const std::string& name, int* exitCode) {
  const formats::Format* format = formats::FindFormat(name);
  if (!format) {
    *exitCode = UsageError(std::string(command) + ": unknown format '" + term::VisibleText(name) + "' (see --formats)");
    return nullptr;
  }
  if (!format->write) {
    *exitCode = UsageError(std::string(command) + ": the format " + name + " can be read but not written");
    return nullptr;
  }
  return format;
}

const formats::Format* ReadableFormat(const char* command, const std::string& name, int* exitCode) {
  const formats::Format* format = formats::FindFormat(name);
  if (!format) {
    *exitCode = UsageError(std::string(command) + ": unknown format '" + term::VisibleText(name) + "' (see --formats)");
    return nullptr;
  }
  if (!format->read) {
    *exitCode = UsageError(std::string(command) + ": the format " + name + " can be written but not read");
    return nullptr;
  }
  return format;
}

// A null format from here on means it must be detected. FindFormat also gives null for an unknown
// name, which then goes the same way as an empty one; ReadableFormat is what refuses such a name.
bool LoadTheme(const ThemeRequest& request, color::Theme& theme, int* exitCode) {
  // A format named is checked before the file is read.
  const formats::Format* format = request.from.empty() ? nullptr : formats::FindFormat(request.from);
  if (format && !SchemeFits(*format, request.scheme, exitCode)) return false;

  std::string content, error;
  const bool read = request.operand == "-" ? ReadStandardInput(content, &error)
                                           : dos::ReadRegularFile(request.operand, kMaxThemeBytes, &content, &error);
  if (!read) return Refuse(request.operand, error, exitCode);

  if (!format) {
    // Standard input has no file name to offer, so detection gets an empty one and must go by
    // content.
    const std::string_view name = request.operand == "-" ? std::string_view() : std::string_view(request.operand);
    const auto found = formats::DetectFormats(content, name);
    if (found.empty())
      return Refuse(request.operand, "not a palette in any format Kelvaro knows (see --formats); name one with --from",
                    exitCode);
    if (found.size() > 1)
      return Refuse(request.operand, "could be " + Candidates(found) + "; say which with --from", exitCode);
    format = found[0];
    // The scheme could not be checked earlier without a format, so a detected one is checked here,
    // before parsing.
    if (!SchemeFits(*format, request.scheme, exitCode)) return false;
  }

  formats::ReadError why;
  if (!formats::ReadTheme(*format, content, formats::SystemReadOptions(request.scheme), theme, why)) {
    const std::string where = why.line > 0 ? "line " + std::to_string(why.line) + ": " : "";
    return Refuse(request.operand, std::string(format->name) + ": " + where + why.what, exitCode);
  }
  return true;
}

std::string ThemeFormatOf(const std::string& hostPath) {
  std::string content, error;
  if (!dos::ReadRegularFile(hostPath, kMaxThemeBytes, &content, &error)) return "";
  const formats::ReadOptions options = formats::SystemReadOptions("");
  std::vector<const formats::Format*> reading;
  // Detection only proposes formats. Each is tried with a full parse into a throwaway theme, and
  // those that fail are dropped, so the answer can be shorter than the list LoadTheme would call
  // ambiguous.
  for (const formats::Format* format : formats::DetectFormats(content, hostPath)) {
    color::Theme theme;
    formats::ReadError ignored;
    if (formats::ReadTheme(*format, content, options, theme, ignored)) reading.push_back(format);
  }
  return reading.empty() ? "" : Candidates(reading);
}

bool WriteThemeOutput(const std::string& bytes, bool binary, const std::optional<std::string>& outPath, bool mayReplace,
                      int* exitCode) {
  if (outPath && outPath->empty()) {
    *exitCode = UsageError("-o needs a file name ('-' for standard output)");
    return false;
  }
  // "-o -" is standard output, as "-" is standard input.
  if (outPath && *outPath != "-") {
    std::string error;
    if (!dos::WriteHostOutput(*outPath, bytes, binary, mayReplace, &error))
      return Refuse(*outPath, OutputFault(*outPath, error), exitCode);
    return true;
  }
  // Text formats may go to a terminal; this stops binary ones before a byte is written.
  if (binary && isatty(STDOUT_FILENO)) {
    *exitCode = UsageError("a palette file is binary: give -o FILE or redirect standard output");
    return false;
  }
  // A failed write is said where every command's standard output is
  // checked, at its end (standard_output.h).
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  return true;
}

std::string NameFromOperand(const std::string& operand) {
  if (operand == "-") return {};
  const size_t slash = operand.rfind('/');
  // Only the last extension goes: "themes/solar.dark.toml" gives "solar.dark". Without a slash the
  // whole operand is taken.
  std::string name = operand.substr(slash == std::string::npos ? 0 : slash + 1);
  // ".Xresources" keeps its dot: it is the whole name.
  if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

bool WriteThemeAs(const formats::Format& format, const color::Theme& theme, const std::string& source,
                  const std::optional<std::string>& outPath, bool mayReplace, int* exitCode) {
  const formats::WriteResult written = formats::WriteTheme(format, theme);
  if (!written.Written())
    return Refuse(source, "cannot write " + std::string(format.name) + ": it needs " + written.missing, exitCode);
  // The note on filled-in colours comes after this, so a refused output prints its own error
  // alone.
  if (!WriteThemeOutput(written.bytes, format.binary, outPath, mayReplace, exitCode)) return false;
  if (!written.filled.empty()) {
    std::string filled;
    for (const std::string& what : written.filled) filled += (filled.empty() ? "" : ", ") + what;
    std::fprintf(stderr, "kelvaro: %s needs what the theme lacks, filled in: %s\n", std::string(format.name).c_str(),
                 term::VisibleText(filled).c_str());
  }
  return true;
}
