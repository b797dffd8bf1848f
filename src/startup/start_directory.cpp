#include "startup/start_directory.h"

std::string CaptureStartDirectory(dos::Dos& d) {
  std::string path;
  // Taken at start, just after the directory was set: its names are known,
  // and asking the host again would read every folder of the path twice.
  // On failure the path stays empty: the drive's root.
  (void)d.ResolvedCurrentDirectory(0, path);
  std::string result;
  result += static_cast<char>('A' + d.GetDefaultDrive());
  result += ":\\";
  result += path;
  if (result.size() > dos::kMaxPath) result.resize(dos::kMaxPath);
  return result;
}

void RestoreStartDirectory(dos::Dos& d, const std::string& startDirectory) {
  if (startDirectory.empty()) return;
  d.SelectDrive(startDirectory[0] - 'A');
  // A start directory gone meanwhile leaves the current one, as DOS would.
  (void)d.ChangeDirectory(startDirectory);
}
