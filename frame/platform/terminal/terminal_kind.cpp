#include "frame/platform/terminal/terminal_kind.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "frame/platform/environment.h"

namespace brivel {
namespace {

// Whether name has an entry in one of the folders a terminfo search looks in. Only whether
// one exists counts, not which, so the system's folders, where an installed entry almost
// always stands, are looked in first: one look at start-up for the usual terminals. Each
// entry is under its first letter, or (on file systems that ignore case) its hex code.
bool terminfoEntryExists(const std::string& name) {
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(name[0]));
  const std::string letters[] = {std::string(1, name[0]), std::string(hex)};
  auto holds = [&](const std::string& folder) {
    if (folder.empty()) return false;
    for (const std::string& letter : letters)
      if (access((folder + "/" + letter + "/" + name).c_str(), R_OK) == 0) return true;
    return false;
  };
  for (const char* folder : {"/lib/terminfo", "/usr/share/terminfo", "/etc/terminfo", "/usr/lib/terminfo"})
    if (holds(folder)) return true;
  if (const char* own = environmentValue("TERMINFO"); own != nullptr && holds(own)) return true;
  if (const char* home = environmentValue("HOME"); home != nullptr && holds(std::string(home) + "/.terminfo"))
    return true;
  if (const char* dirs = environmentValue("TERMINFO_DIRS")) {
    std::string list = dirs;
    for (std::size_t at = 0; at <= list.size();) {
      std::size_t colon = std::min(list.find(':', at), list.size());
      if (holds(list.substr(at, colon - at))) return true;
      at = colon + 1;
    }
  }
  return false;
}

}  // namespace

TerminalKind terminalKindFromEnvironment() {
  const char* term = environmentValue("TERM");
  if (term == nullptr || *term == '\0') return TerminalKind::Dumb;
  std::string name = term;
  if (name == "dumb" || name.find('/') != std::string::npos) return TerminalKind::Dumb;
  return terminfoEntryExists(name) ? TerminalKind::Capable : TerminalKind::Dumb;
}

}  // namespace brivel
