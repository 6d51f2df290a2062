// The detection with its drive and its command given, for the tests of the detection.
//
// Programs call detectOperatingSystem (os_detection.h); this header is not installed and
// nothing in the library includes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brivel {
namespace os_detection_detail {

// Runs the detection with driveRoot in place of the home directory (its files are
// driveRoot/brivel/misc/osver and driveRoot/brivel/misc/tempver) and with command (a
// program looked up on PATH, then its arguments) in place of `uname -sr`.
std::int16_t detectOperatingSystemOn(const std::string& driveRoot,
                                     const std::vector<std::string>& command);

}  // namespace os_detection_detail
}  // namespace brivel
