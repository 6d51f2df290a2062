// The BGI drawing calls as old programs write them: in the global namespace, with the
// colour names, styles and records of <graphics.h>, and the keyboard and time calls of
// <conio.h> and <dos.h> that graphics programs wait with. A program written for the BGI
// compiles with this one include in place of those headers, its drawing code unchanged:
//
//     #include <brivel/graphics/bgi_classic.h>
//
//     int main() {
//       int driver = DETECT, mode;
//       initgraph(&driver, &mode, "");
//       circle(getmaxx() / 2, getmaxy() / 2, 100);
//       getch();
//       closegraph();
//     }
//
// Every name is brivel::bgi's (see <brivel/graphics/bgi.h> for what each call does); the
// library's own names stay in namespace brivel. A program that has getch, kbhit or delay
// of its own defines BRIVEL_BGI_NO_CONIO before the include to leave them out.
#pragma once

#include <cstdint>

#include <brivel/frame/platform/console_platform.h>
#include <brivel/graphics/bgi.h>

// The calls.
using brivel::bgi::EGAVGA_driver;
using brivel::bgi::registerbgidriver;
using brivel::bgi::initgraph;
using brivel::bgi::closegraph;
using brivel::bgi::restorecrtmode;
using brivel::bgi::setgraphmode;
using brivel::bgi::getgraphmode;
using brivel::bgi::detectgraph;
using brivel::bgi::getdrivername;
using brivel::bgi::getmodename;
using brivel::bgi::getmaxmode;
using brivel::bgi::graphdefaults;
using brivel::bgi::graphresult;
using brivel::bgi::grapherrormsg;
using brivel::bgi::getmaxx;
using brivel::bgi::getmaxy;
using brivel::bgi::getmaxcolor;
using brivel::bgi::getaspectratio;
using brivel::bgi::setbkcolor;
using brivel::bgi::getbkcolor;
using brivel::bgi::setcolor;
using brivel::bgi::getcolor;
using brivel::bgi::cleardevice;
using brivel::bgi::setpalette;
using brivel::bgi::setallpalette;
using brivel::bgi::setrgbpalette;
using brivel::bgi::getpalette;
using brivel::bgi::getdefaultpalette;
using brivel::bgi::getpalettesize;
using brivel::bgi::setviewport;
using brivel::bgi::getviewsettings;
using brivel::bgi::clearviewport;
using brivel::bgi::setactivepage;
using brivel::bgi::setvisualpage;
using brivel::bgi::putpixel;
using brivel::bgi::getpixel;
using brivel::bgi::moveto;
using brivel::bgi::moverel;
using brivel::bgi::getx;
using brivel::bgi::gety;
using brivel::bgi::line;
using brivel::bgi::lineto;
using brivel::bgi::linerel;
using brivel::bgi::setlinestyle;
using brivel::bgi::getlinesettings;
using brivel::bgi::setwritemode;
using brivel::bgi::rectangle;
using brivel::bgi::bar;
using brivel::bgi::bar3d;
using brivel::bgi::circle;
using brivel::bgi::arc;
using brivel::bgi::ellipse;
using brivel::bgi::fillellipse;
using brivel::bgi::pieslice;
using brivel::bgi::sector;
using brivel::bgi::getarccoords;
using brivel::bgi::drawpoly;
using brivel::bgi::fillpoly;
using brivel::bgi::floodfill;
using brivel::bgi::setfillstyle;
using brivel::bgi::setfillpattern;
using brivel::bgi::getfillsettings;
using brivel::bgi::getfillpattern;
using brivel::bgi::settextstyle;
using brivel::bgi::settextjustify;
using brivel::bgi::gettextsettings;
using brivel::bgi::outtext;
using brivel::bgi::outtextxy;
using brivel::bgi::textwidth;
using brivel::bgi::textheight;
using brivel::bgi::imagesize;
using brivel::bgi::getimage;
using brivel::bgi::putimage;

// The records.
using brivel::bgi::linesettingstype;
using brivel::bgi::fillsettingstype;
using brivel::bgi::viewporttype;
using brivel::bgi::arccoordstype;
using brivel::bgi::palettetype;
using brivel::bgi::textsettingstype;
using brivel::bgi::pointtype;

// Drivers, modes, results, colours, styles, patterns, text settings and flags.
using brivel::bgi::DETECT;
using brivel::bgi::CGA;
using brivel::bgi::MCGA;
using brivel::bgi::EGA;
using brivel::bgi::EGA64;
using brivel::bgi::EGAMONO;
using brivel::bgi::IBM8514;
using brivel::bgi::HERCMONO;
using brivel::bgi::ATT400;
using brivel::bgi::VGA;
using brivel::bgi::PC3270;
using brivel::bgi::VGALO;
using brivel::bgi::VGAMED;
using brivel::bgi::VGAHI;
using brivel::bgi::grOk;
using brivel::bgi::grNoInitGraph;
using brivel::bgi::grNotDetected;
using brivel::bgi::grFileNotFound;
using brivel::bgi::grInvalidDriver;
using brivel::bgi::grNoLoadMem;
using brivel::bgi::grNoScanMem;
using brivel::bgi::grNoFloodMem;
using brivel::bgi::grFontNotFound;
using brivel::bgi::grNoFontMem;
using brivel::bgi::grInvalidMode;
using brivel::bgi::grError;
using brivel::bgi::grIOerror;
using brivel::bgi::grInvalidFont;
using brivel::bgi::grInvalidFontNum;
using brivel::bgi::grInvalidVersion;
using brivel::bgi::BLACK;
using brivel::bgi::BLUE;
using brivel::bgi::GREEN;
using brivel::bgi::CYAN;
using brivel::bgi::RED;
using brivel::bgi::MAGENTA;
using brivel::bgi::BROWN;
using brivel::bgi::LIGHTGRAY;
using brivel::bgi::DARKGRAY;
using brivel::bgi::LIGHTBLUE;
using brivel::bgi::LIGHTGREEN;
using brivel::bgi::LIGHTCYAN;
using brivel::bgi::LIGHTRED;
using brivel::bgi::LIGHTMAGENTA;
using brivel::bgi::YELLOW;
using brivel::bgi::WHITE;
using brivel::bgi::MAXCOLORS;
using brivel::bgi::EGA_BLACK;
using brivel::bgi::EGA_BLUE;
using brivel::bgi::EGA_GREEN;
using brivel::bgi::EGA_CYAN;
using brivel::bgi::EGA_RED;
using brivel::bgi::EGA_MAGENTA;
using brivel::bgi::EGA_BROWN;
using brivel::bgi::EGA_LIGHTGRAY;
using brivel::bgi::EGA_DARKGRAY;
using brivel::bgi::EGA_LIGHTBLUE;
using brivel::bgi::EGA_LIGHTGREEN;
using brivel::bgi::EGA_LIGHTCYAN;
using brivel::bgi::EGA_LIGHTRED;
using brivel::bgi::EGA_LIGHTMAGENTA;
using brivel::bgi::EGA_YELLOW;
using brivel::bgi::EGA_WHITE;
using brivel::bgi::SOLID_LINE;
using brivel::bgi::DOTTED_LINE;
using brivel::bgi::CENTER_LINE;
using brivel::bgi::DASHED_LINE;
using brivel::bgi::USERBIT_LINE;
using brivel::bgi::NORM_WIDTH;
using brivel::bgi::THICK_WIDTH;
using brivel::bgi::COPY_PUT;
using brivel::bgi::XOR_PUT;
using brivel::bgi::OR_PUT;
using brivel::bgi::AND_PUT;
using brivel::bgi::NOT_PUT;
using brivel::bgi::EMPTY_FILL;
using brivel::bgi::SOLID_FILL;
using brivel::bgi::LINE_FILL;
using brivel::bgi::LTSLASH_FILL;
using brivel::bgi::SLASH_FILL;
using brivel::bgi::BKSLASH_FILL;
using brivel::bgi::LTBKSLASH_FILL;
using brivel::bgi::HATCH_FILL;
using brivel::bgi::XHATCH_FILL;
using brivel::bgi::INTERLEAVE_FILL;
using brivel::bgi::WIDE_DOT_FILL;
using brivel::bgi::CLOSE_DOT_FILL;
using brivel::bgi::USER_FILL;
using brivel::bgi::DEFAULT_FONT;
using brivel::bgi::TRIPLEX_FONT;
using brivel::bgi::SMALL_FONT;
using brivel::bgi::SANS_SERIF_FONT;
using brivel::bgi::GOTHIC_FONT;
using brivel::bgi::SCRIPT_FONT;
using brivel::bgi::SIMPLEX_FONT;
using brivel::bgi::TRIPLEX_SCR_FONT;
using brivel::bgi::COMPLEX_FONT;
using brivel::bgi::EUROPEAN_FONT;
using brivel::bgi::BOLD_FONT;
using brivel::bgi::CONSOLE_FONT;
using brivel::bgi::HORIZ_DIR;
using brivel::bgi::VERT_DIR;
using brivel::bgi::LEFT_TEXT;
using brivel::bgi::CENTER_TEXT;
using brivel::bgi::RIGHT_TEXT;
using brivel::bgi::BOTTOM_TEXT;
using brivel::bgi::TOP_TEXT;
using brivel::bgi::CLIP_OFF;
using brivel::bgi::CLIP_ON;
using brivel::bgi::TOP_OFF;
using brivel::bgi::TOP_ON;

#ifndef BRIVEL_BGI_NO_CONIO
// The next key byte, waiting for one: an extended key (arrows, F1...) is 0, then its scan
// code, as conio's getch gives it. Keys come from the window, or the terminal without one.
inline int getch() { return brivel::consoleGetKey(); }
// Nonzero when a key is waiting; reads nothing.
inline int kbhit() { return brivel::consoleKeyWaiting(); }
// Waits the given milliseconds without using the processor. The window is shown what was
// drawn first (looking for keys brings it up to date).
inline void delay(unsigned milliseconds) {
  brivel::consoleKeyWaiting();
  brivel::sleepMs(static_cast<std::int32_t>(milliseconds > 0x7FFFFFFFu ? 0x7FFFFFFFu : milliseconds));
}
#endif
