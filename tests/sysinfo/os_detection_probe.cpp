// The program the raised-rights tests of the detection run, which prints the answer:
//
//   os_detection_probe DRIVE   the detection on the folder DRIVE, with the command as the
//                              library gives it (uname -sr, looked up by name)
//   os_detection_probe         the detection as programs call it, on the home directory
#include <cstdio>

#include <brivel/sysinfo/os_detection.h>
#include "sysinfo/os_detection_detail.h"

int main(int argc, char** argv) {
  std::int16_t answer = argc > 1 ? brivel::os_detection_detail::detectOperatingSystemOn(argv[1], {"uname", "-sr"})
                                 : brivel::detectOperatingSystem();
  std::printf("answer %d\n", answer);
  return 0;
}
