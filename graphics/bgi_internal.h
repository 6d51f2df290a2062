// What the BGI calls' files share: the screen when graphics mode is open, and the result
// graphresult reports.
#pragma once

#include "graphics/graphics_screen.h"

namespace brivel {
namespace bgi {

// The result graphresult will report.
int& lastResult();
// The screen when graphics mode is open, or nullptr (and grNoInitGraph noted).
GraphicsScreen* openScreen();
// Notes grError for a call given values it cannot use.
void noteError();

}  // namespace bgi
}  // namespace brivel
