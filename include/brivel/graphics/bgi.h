// The BGI drawing calls on a 640x480 screen of the 16 VGA colours, drawn into a framebuffer
// of palette indices and shown in a window when a display exists.
//
// Coordinates: (0, 0) is the top left pixel of the viewport (the whole screen until
// setviewport says otherwise), x grows to the right and y downwards; every drawing call
// takes viewport coordinates and, while the viewport clips (the default), draws nothing
// outside it. The pixels are square (aspect ratio 1:1), so a circle is round on the screen.
//
// Colours are palette indices 0-15 (higher bits are ignored). The background colour is the
// index cleardevice and clearviewport fill with, so getpixel reads it back as that index;
// the palette (setpalette) changes only how an index looks in the window.
//
// Calls other than initgraph and closegraph made while graphics mode is closed draw nothing
// and leave grNoInitGraph (-1) for graphresult; a call given values it cannot use draws
// nothing and leaves grError (-11), unless its comment says otherwise.
//
// Lines (line, lineto, linerel, rectangle, drawpoly, the outlines of bar3d and fillpoly)
// follow the line style, thickness and write mode; curves (circle, arc, ellipse and the
// outlines of fillellipse, pieslice and sector) follow the thickness only and are always
// drawn solid in copy mode, as the BGI draws them. Text follows the colour only.
//
// Text written to the console while graphics mode is on (std::cout, consoleOut) goes to the
// graphics screen at the text cursor in 8x16 cells; outtext and outtextxy draw at the
// graphics position in the text style.
//
// Old programs write these calls in the global namespace: <brivel/graphics/bgi_classic.h>
// makes them so.
#pragma once

#include <brivel/frame/platform/text_colours.h>

namespace brivel {
namespace bgi {

// --- Constants --------------------------------------------------------------------------

// Drivers and modes for initgraph. Every request gets the VGA's 640x480 16-colour mode.
constexpr int DETECT = 0;
constexpr int CGA = 1;
constexpr int MCGA = 2;
constexpr int EGA = 3;
constexpr int EGA64 = 4;
constexpr int EGAMONO = 5;
constexpr int IBM8514 = 6;
constexpr int HERCMONO = 7;
constexpr int ATT400 = 8;
constexpr int VGA = 9;
constexpr int PC3270 = 10;
constexpr int VGALO = 0;
constexpr int VGAMED = 1;
constexpr int VGAHI = 2;

// Results of graphresult.
constexpr int grOk = 0;
constexpr int grNoInitGraph = -1;
constexpr int grNotDetected = -2;
constexpr int grFileNotFound = -3;
constexpr int grInvalidDriver = -4;
constexpr int grNoLoadMem = -5;
constexpr int grNoScanMem = -6;
constexpr int grNoFloodMem = -7;
constexpr int grFontNotFound = -8;
constexpr int grNoFontMem = -9;
constexpr int grInvalidMode = -10;
constexpr int grError = -11;
constexpr int grIOerror = -12;
constexpr int grInvalidFont = -13;
constexpr int grInvalidFontNum = -14;
constexpr int grInvalidVersion = -18;

// The 16 colours, as palette indices. The names the text colours share
// (<brivel/frame/platform/text_colours.h>) are the same constants, so that a program using both
// namespaces finds one BLACK, not two.
using brivel::BLACK;
using brivel::BLUE;
using brivel::GREEN;
using brivel::CYAN;
using brivel::RED;
using brivel::MAGENTA;
using brivel::BROWN;
constexpr int LIGHTGRAY = 7;
constexpr int DARKGRAY = 8;
constexpr int LIGHTBLUE = 9;
constexpr int LIGHTGREEN = 10;
constexpr int LIGHTCYAN = 11;
constexpr int LIGHTRED = 12;
constexpr int LIGHTMAGENTA = 13;
using brivel::YELLOW;
using brivel::WHITE;
constexpr int MAXCOLORS = 15;

// The EGA colour codes setpalette takes (bits 0-2 blue, green, red at two thirds, bits 3-5
// at one third); the default palette maps index i to the i-th of these.
constexpr int EGA_BLACK = 0;
constexpr int EGA_BLUE = 1;
constexpr int EGA_GREEN = 2;
constexpr int EGA_CYAN = 3;
constexpr int EGA_RED = 4;
constexpr int EGA_MAGENTA = 5;
constexpr int EGA_BROWN = 20;
constexpr int EGA_LIGHTGRAY = 7;
constexpr int EGA_DARKGRAY = 56;
constexpr int EGA_LIGHTBLUE = 57;
constexpr int EGA_LIGHTGREEN = 58;
constexpr int EGA_LIGHTCYAN = 59;
constexpr int EGA_LIGHTRED = 60;
constexpr int EGA_LIGHTMAGENTA = 61;
constexpr int EGA_YELLOW = 62;
constexpr int EGA_WHITE = 63;

// Line styles (setlinestyle): 16-pixel patterns repeated along the line from its first
// pixel, bit 15 first; USERBIT_LINE takes the caller's pattern.
constexpr int SOLID_LINE = 0;
constexpr int DOTTED_LINE = 1;
constexpr int CENTER_LINE = 2;
constexpr int DASHED_LINE = 3;
constexpr int USERBIT_LINE = 4;
constexpr int NORM_WIDTH = 1;
constexpr int THICK_WIDTH = 3;

// Write modes (setwritemode) and image operations (putimage).
constexpr int COPY_PUT = 0;
constexpr int XOR_PUT = 1;
constexpr int OR_PUT = 2;
constexpr int AND_PUT = 3;
constexpr int NOT_PUT = 4;

// Fill patterns (setfillstyle): 8x8 bit patterns laid on the screen from its top left
// corner; set bits take the fill colour, clear bits the background colour.
constexpr int EMPTY_FILL = 0;       // all background
constexpr int SOLID_FILL = 1;       // all fill colour
constexpr int LINE_FILL = 2;        // --- thick horizontal lines
constexpr int LTSLASH_FILL = 3;     // /// thin
constexpr int SLASH_FILL = 4;       // /// thick
constexpr int BKSLASH_FILL = 5;     // \\\ thick
constexpr int LTBKSLASH_FILL = 6;   // \\\ thin
constexpr int HATCH_FILL = 7;       // +++ light hatch
constexpr int XHATCH_FILL = 8;      // xxx heavy cross hatch
constexpr int INTERLEAVE_FILL = 9;  // interleaving lines
constexpr int WIDE_DOT_FILL = 10;   // widely spaced dots
constexpr int CLOSE_DOT_FILL = 11;  // closely spaced dots
constexpr int USER_FILL = 12;       // the pattern given to setfillpattern

// Text styles (settextstyle). DEFAULT_FONT is the 8x8 bitmap font, CONSOLE_FONT the CP437
// 8x16 font of the console text; the BGI's stroked fonts (1-10) are not built in.
constexpr int DEFAULT_FONT = 0;
constexpr int TRIPLEX_FONT = 1;
constexpr int SMALL_FONT = 2;
constexpr int SANS_SERIF_FONT = 3;
constexpr int GOTHIC_FONT = 4;
constexpr int SCRIPT_FONT = 5;
constexpr int SIMPLEX_FONT = 6;
constexpr int TRIPLEX_SCR_FONT = 7;
constexpr int COMPLEX_FONT = 8;
constexpr int EUROPEAN_FONT = 9;
constexpr int BOLD_FONT = 10;
constexpr int CONSOLE_FONT = 11;
constexpr int HORIZ_DIR = 0;
constexpr int VERT_DIR = 1;
// Justification (settextjustify): horizontal, then vertical.
constexpr int LEFT_TEXT = 0;
constexpr int CENTER_TEXT = 1;
constexpr int RIGHT_TEXT = 2;
constexpr int BOTTOM_TEXT = 0;
constexpr int TOP_TEXT = 2;

// setviewport's clip flag and bar3d's top flag.
constexpr int CLIP_OFF = 0;
constexpr int CLIP_ON = 1;
constexpr int TOP_OFF = 0;
constexpr int TOP_ON = 1;

// --- Settings records -------------------------------------------------------------------

// The line settings getlinesettings reports.
struct linesettingstype {
  int linestyle;      // SOLID_LINE..USERBIT_LINE
  unsigned upattern;  // the pattern given with the last setlinestyle
  int thickness;      // NORM_WIDTH or THICK_WIDTH
};

// The fill settings getfillsettings reports.
struct fillsettingstype {
  int pattern;  // EMPTY_FILL..USER_FILL
  int color;    // the fill colour
};

// The viewport getviewsettings reports, in screen coordinates.
struct viewporttype {
  int left;    // the first column
  int top;     // the first row
  int right;   // the last column
  int bottom;  // the last row
  int clip;    // nonzero: drawing is clipped at the viewport
};

// The last arc getarccoords reports, in viewport coordinates.
struct arccoordstype {
  int x;       // the centre's column
  int y;       // the centre's row
  int xstart;  // the column of the point at the start angle
  int ystart;  // the row of the point at the start angle
  int xend;    // the column of the point at the end angle
  int yend;    // the row of the point at the end angle
};

// A palette: the EGA colour code of each palette index.
struct palettetype {
  unsigned char size;                 // 16
  signed char colors[MAXCOLORS + 1];  // EGA colour codes 0-63; -1 in setallpalette: keep
};

// The text settings gettextsettings reports.
struct textsettingstype {
  int font;       // DEFAULT_FONT or CONSOLE_FONT
  int direction;  // HORIZ_DIR or VERT_DIR
  int charsize;   // 1-10
  int horiz;      // LEFT_TEXT, CENTER_TEXT or RIGHT_TEXT
  int vert;       // BOTTOM_TEXT, CENTER_TEXT or TOP_TEXT
};

// A point, as old programs pass polygons: an array of them is numPoints x, y pairs.
struct pointtype {
  int x;  // column
  int y;  // row
};

// --- Mode, errors, screen ---------------------------------------------------------------

// The EGA/VGA driver, built in: old programs register it from memory with
// registerbgidriver(EGAVGA_driver) before initgraph. Calling it does nothing.
void EGAVGA_driver();
// Registers a driver linked into the program; the built-in driver is always there, so
// this only answers VGA, the driver number, as the BGI answers a registration.
int registerbgidriver(void (*driver)());

// Starts graphics mode: the 640x480 16-colour mode whatever driver and mode ask for
// (driver is set to VGA, mode to VGAHI), a cleared black screen, every setting at its
// default. path, where driver files would be looked for, is never used.
void initgraph(int* driver, int* mode, const char* path);
// Returns to text mode and closes the window.
void closegraph();
// Back to text mode for a while (the window closes); setgraphmode returns to graphics.
void restorecrtmode();
// Graphics mode again after restorecrtmode, or afresh: a cleared screen, default settings.
// Modes other than VGALO, VGAMED and VGAHI leave grInvalidMode; each gives 640x480.
void setgraphmode(int mode);
// The mode in use (VGAHI).
int getgraphmode();
// What initgraph's automatic detection finds: VGA in VGAHI.
void detectgraph(int* driver, int* mode);
// "EGAVGA", the driver's name; the modes' names ("640 x 480 VGA" for each of VGALO..VGAHI,
// since each gives that mode here); the highest mode number, VGAHI.
const char* getdrivername();
const char* getmodename(int mode);
int getmaxmode();
// Every setting back to its initgraph default (viewport, graphics position, colours,
// palette, line, fill and text styles, write mode); the pages and their pixels stay.
void graphdefaults();
// Result of the last graphics operation (grOk = 0), then reset to grOk.
int graphresult();
// A message for a graphresult code; unknown codes get a message that says so.
const char* grapherrormsg(int errorcode);

// 639, 479 and 15: the last column, row and colour index of the screen.
int getmaxx();
int getmaxy();
int getmaxcolor();
// Both 10000: the pixels are square.
void getaspectratio(int* xasp, int* yasp);

// --- Colours, palette, viewport, pages --------------------------------------------------

// Background colour (palette index 0-15) used by cleardevice, clearviewport and the clear
// bits of fill patterns.
void setbkcolor(int colour);
int getbkcolor();
// Colour of lines, outlines and text.
void setcolor(int colour);
int getcolor();
// Fills the active page with the background colour; the graphics position goes home.
void cleardevice();

// Maps palette index colornum (0-15) to the EGA colour code colour (0-63); the window shows
// the change at once, getpixel still reads the index.
void setpalette(int colornum, int colour);
// Sets the VGA colour register colornum (0-63, the register an EGA colour code names) to
// red, green and blue of 0-63 each (higher bits are ignored): every palette index mapped to
// that code shows the new colour. initgraph sets the registers to the EGA's 64 colours.
void setrgbpalette(int colornum, int red, int green, int blue);
// Sets the whole palette; entries of -1 keep their colour. size is not looked at.
void setallpalette(const palettetype* palette);
void getpalette(palettetype* palette);
// The palette at initgraph.
const palettetype* getdefaultpalette();
int getpalettesize();

// The viewport from (left, top) to (right, bottom) in screen coordinates, both included;
// clip nonzero: nothing is drawn outside it. The graphics position goes to its (0, 0).
// A viewport not inside the screen, or with right < left or bottom < top, leaves grError.
void setviewport(int left, int top, int right, int bottom, int clip);
void getviewsettings(viewporttype* viewport);
// Fills the viewport with the background colour; the graphics position goes to (0, 0).
void clearviewport();

// Two pages, 0 and 1: drawing goes to the active page, the window shows the visual one.
// Drawing on the page not shown and then showing it animates without flicker. Other
// numbers leave grError.
void setactivepage(int page);
void setvisualpage(int page);

// --- Pixels, position, lines ------------------------------------------------------------

// One pixel in the colour, inside the viewport when it clips; the write mode is not used.
// The window shows it within a frame (10 ms): with the next drawing call that comes later,
// or when the program next looks for keys or the mouse, or waits.
void putpixel(int x, int y, int colour);
// Palette index of one pixel of the active page; 0 outside the screen.
int getpixel(int x, int y);

// The graphics position ("current position"), in viewport coordinates.
void moveto(int x, int y);
void moverel(int dx, int dy);
int getx();
int gety();

// A line from (x1, y1) to (x2, y2), both ends included; the graphics position stays.
void line(int x1, int y1, int x2, int y2);
// A line from the graphics position to (x, y) / by (dx, dy), which becomes the position.
void lineto(int x, int y);
void linerel(int dx, int dy);
// Line style (SOLID_LINE..USERBIT_LINE), the 16-bit pattern of USERBIT_LINE, thickness
// NORM_WIDTH (1) or THICK_WIDTH (3). Anything else leaves grError and changes nothing.
void setlinestyle(int linestyle, unsigned upattern, int thickness);
void getlinesettings(linesettingstype* settings);
// COPY_PUT: lines replace pixels; XOR_PUT: lines XOR their colour into pixels, each pixel
// once per call, so drawing the same thing twice restores the screen.
void setwritemode(int mode);

// --- Shapes -----------------------------------------------------------------------------

// Outline with corners (left, top) and (right, bottom).
void rectangle(int left, int top, int right, int bottom);
// Filled rectangle, corners included, in the fill style, without an outline.
void bar(int left, int top, int right, int bottom);
// Filled bar outlined in the line colour, with a 3-D side of the given depth (rising at
// three quarters of it) and, when topFlag is nonzero, a top.
void bar3d(int left, int top, int right, int bottom, int depth, int topFlag);

// Angles are in degrees, counter-clockwise from three o'clock; an arc runs from start to
// end counter-clockwise (end below start goes through 0), a span of 360 or more is whole.
// Radii go from 0 (one pixel) to 32767; others leave grError.
void circle(int x, int y, int radius);
void arc(int x, int y, int startAngle, int endAngle, int radius);
void ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
// Filled in the fill style and outlined in the line colour.
void fillellipse(int x, int y, int xRadius, int yRadius);
void pieslice(int x, int y, int startAngle, int endAngle, int radius);
void sector(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
// The centre and end points of the last arc, ellipse, pieslice or sector.
void getarccoords(arccoordstype* coords);

// numPoints points as x, y pairs: drawpoly draws the lines from each to the next (repeat
// the first point to close it); fillpoly fills the closed polygon (even-odd rule) in the
// fill style and outlines it.
void drawpoly(int numPoints, const int* points);
void fillpoly(int numPoints, const int* points);
// Fills in the fill style the area around (x, y) up to pixels of the border colour: every
// pixel reached from (x, y) by steps left, right, up and down that is not the border
// colour, inside the viewport. Nothing when (x, y) is the border colour.
void floodfill(int x, int y, int border);

// --- Fill -------------------------------------------------------------------------------

// Fill pattern (EMPTY_FILL..CLOSE_DOT_FILL; USER_FILL: the last pattern given to
// setfillpattern) and fill colour. Others leave grError.
void setfillstyle(int pattern, int colour);
// USER_FILL with these 8 rows (bit 7 of a row is its leftmost pixel) in the colour.
void setfillpattern(const char* pattern, int colour);
void getfillsettings(fillsettingstype* settings);
// The 8 rows of the user pattern.
void getfillpattern(char* pattern);

// --- Text -------------------------------------------------------------------------------

// Font (DEFAULT_FONT, CONSOLE_FONT), direction (HORIZ_DIR, VERT_DIR: read from bottom to
// top) and size 1-10 (each glyph pixel drawn size x size; 0 is taken as 1). A stroked font
// (1-10) is not built in: grFontNotFound, and the 8x8 font is used at the size asked.
void settextstyle(int font, int direction, int charsize);
void settextjustify(int horiz, int vert);
void gettextsettings(textsettingstype* settings);
// The text at the graphics position, justified around it; the position moves past the
// text only for horizontal, left-justified text. Only the set bits of the glyphs are drawn.
void outtext(const char* text);
void outtextxy(int x, int y, const char* text);
// Pixels the text takes along and across its direction in the current style.
int textwidth(const char* text);
int textheight(const char* text);

// --- Images -----------------------------------------------------------------------------

// Bytes getimage needs for the rectangle: 4 (width - 1 and height - 1, 16 bits each) plus
// one palette index a pixel.
unsigned imagesize(int left, int top, int right, int bottom);
// Copies the rectangle of the active page (corners included, viewport coordinates; pixels
// off the screen read as 0) into bitmap.
void getimage(int left, int top, int right, int bottom, void* bitmap);
// Puts an image from getimage with its top left at (left, top), combining each pixel with
// the screen's by op (COPY_PUT, XOR_PUT, OR_PUT, AND_PUT, NOT_PUT: the inverse, copied).
void putimage(int left, int top, const void* bitmap, int op);

}  // namespace bgi
}  // namespace brivel
