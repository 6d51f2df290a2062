// The binary interface between the library and its SDL-backed module, libbrivel_sdl.so.
//
// Linking SDL2 into every program would cost each process start several milliseconds (SDL
// pulls in some fifty shared libraries), so the library loads the module with dlopen on the
// first tone or the first graphics call. The two sides meet only through this plain C table:
// the module exports one function, brivel_sdl_api, that returns it. No SDL type crosses.
#pragma once

#include <cstdint>

extern "C" {

// Raised whenever the table or the event layout changes; a module of another version is
// refused, so a stale module left next to a newer library is never called.
#define BRIVEL_SDL_API_VERSION 1
#define BRIVEL_SDL_ENTRY_NAME "brivel_sdl_api"

enum BrivelSdlEventType {
  BRIVEL_SDL_EVENT_NONE = 0,
  BRIVEL_SDL_EVENT_KEY = 1,      // key: a PC key code, byte 1..255 or 256 + scan code
  BRIVEL_SDL_EVENT_TEXT = 2,     // text: UTF-8 typed text (letters, digits, punctuation)
  BRIVEL_SDL_EVENT_MOUSE = 3,    // x, y: pointer position in pixels; buttons: mask held
  BRIVEL_SDL_EVENT_CLOSE = 4     // the window's close button was pressed
};

struct BrivelSdlEvent {
  int type;
  int key;
  char text[32];
  int x;
  int y;
  int buttons;  // bit 0 left, bit 1 right, bit 2 middle
};

struct BrivelSdlApi {
  int version;

  // --- sound --------------------------------------------------------------------------
  // Starts or retunes a continuous square wave; opens the sound device on first use.
  // Returns 1 while a sound device is open, 0 when none could be opened (silence).
  int (*toneStart)(int hertz);
  void (*toneStop)(void);
  // Closes the sound device; a later tone opens it again.
  void (*soundClose)(void);

  // --- window -------------------------------------------------------------------------
  // Opens (or keeps) a window of the given size. Returns 1 when a window is shown.
  int (*windowOpen)(int width, int height, const char* title);
  // Shows the rectangle (x, y, w, h) of a framebuffer of palette indices; pitch is the
  // bytes per framebuffer row, palette the 16 colours as 0xRRGGBB.
  void (*windowPresent)(const std::uint8_t* indices, int pitch, const std::uint32_t* palette,
                        int x, int y, int w, int h);
  // Takes in window events without blocking; fills the next one and returns 1, or 0 when
  // none is waiting. Exposed window areas are redrawn here.
  int (*windowNextEvent)(BrivelSdlEvent* event);
  // A descriptor that becomes readable when window events may be waiting, or -1.
  int (*windowEventDescriptor)(void);
  void (*windowSetCursorVisible)(int visible);
  // The X window id (for tools that talk to the window), or 0.
  unsigned long (*windowSystemId)(void);
  void (*windowClose)(void);
};

typedef const BrivelSdlApi* (*BrivelSdlEntry)(int version);

}  // extern "C"
