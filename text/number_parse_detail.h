// An entry point for the benchmark and the tests: stringToDouble's reading with the
// software extended format (ExtendedFloat) on any CPU, to be compared with the x87's.
#pragma once

#include <brivel/text/string.h>

namespace brivel {

// stringToDouble(s), every extended-precision step done by ExtendedFloat. It takes its
// String the way stringToDouble does, so that the two compare like for like.
double stringToDoubleInSoftware(const String& s);

}  // namespace brivel
