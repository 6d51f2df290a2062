// Operating system detection: Windows 95, MS-DOS or neither.
//
// detectOperatingSystem runs a command that names the system (here `uname -sr`, which
// prints the kernel's name and release, the role `ver` plays on DOS) with its output
// redirected into a scratch file, reads the first non-empty line of that file back and
// looks for a fixed phrase in it. That line is left in the result file.
//
// The files live in the folder brivel/misc of the user's home directory, which plays the
// part of the DOS drive C: (home from $HOME when it is an absolute path, else from the
// password database):
//   result file   ~/brivel/misc/osver
//   scratch file  ~/brivel/misc/tempver
// The folder is never created: when it does not exist the detection writes nothing and
// answers OS_UNKNOWN. Nor does it touch anything other than a regular file (or a
// symbolic link, which it never follows) at the two paths: with a FIFO, a folder, a device
// or a socket there, it answers OS_UNKNOWN at once and leaves everything as it was.
#pragma once

#include <cstdint>

namespace brivel {

// Result codes of detectOperatingSystem.
constexpr std::int16_t OS_UNKNOWN = 0;     // neither phrase, or no line to read
constexpr std::int16_t OS_MS_DOS = 1;      // the line contains "MS DOS"
constexpr std::int16_t OS_WINDOWS_95 = 2;  // the line contains "Windows 95"

// Longest part of a line the detection reads, classifies and keeps in the result file.
constexpr int OS_LINE_LIMIT = 79;

// Tells which system runs the program: OS_WINDOWS_95, OS_MS_DOS or OS_UNKNOWN.
//
// Only the first non-empty line of the command's output decides, and only its first
// OS_LINE_LIMIT characters: OS_WINDOWS_95 when it contains "Windows 95", else OS_MS_DOS
// when it contains "MS DOS" (exact, case-sensitive substrings). On disk afterwards: when
// a non-empty line was read, the result file holds it and a line end and the scratch
// file is gone; when the output held no non-empty line, the result file is absent and
// the scratch file stays; when the scratch file could not be opened (no folder), the
// result file is absent. Nothing is reported; no error stops the program.
std::int16_t detectOperatingSystem();

}  // namespace brivel
