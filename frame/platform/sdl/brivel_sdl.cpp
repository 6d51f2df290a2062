// libbrivel_sdl.so: the part of the platform that needs SDL2, loaded by the library at run
// time (see frame/platform/sdl/sdl_module.h). It plays the speaker's square wave on the
// sound device and shows the graphics screen in a window, and it hands window input back as
// PC key codes and pixel mouse positions. It keeps no state of the library's own.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include <brivel/frame/platform/key_codes.h>
#include "frame/platform/environment.h"
#include "frame/platform/sdl/sdl_module_api.h"

namespace {

// ---------------------------------------------------------------------------------------
// Quieting the libraries underneath. With no sound card SDL falls through to ALSA, whose
// failed open prints about eight "ALSA lib ..." lines on stderr; SDL's disk driver logs a
// warning there too. A console program must never show those, so ALSA's error handler and
// SDL's log output are replaced before SDL touches either. This is done instead of
// redirecting descriptor 2 around the open: the handlers also cover messages printed later
// (ALSA reports underruns and reconnects while playing), and the program's own stderr is
// never closed, not even for a moment.

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
void ignoreAlsaLog(int, int, const char*, int, const char*, int, const char*, ...) {}

void ignoreSdlLog(void*, int, SDL_LogPriority, const char*) {}

void quietAlsa() {
  // SDL opens libasound by the same name later and gets this same instance, so the handler
  // set here is the one in force. The library stays loaded for the life of the process.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return;
  using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetError = int (*)(ErrorHandler);
  if (auto set = reinterpret_cast<SetError>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(ignoreAlsaError);
  // Newer ALSA releases route messages through a second, log-level handler.
  using LogHandler = void (*)(int, int, const char*, int, const char*, int, const char*, ...);
  using SetLog = int (*)(LogHandler);
  if (auto set = reinterpret_cast<SetLog>(dlsym(alsa, "snd_lib_log_set_handler"))) set(ignoreAlsaLog);
}

bool sdlPrepared = false;

void prepareSdl() {
  if (sdlPrepared) return;
  sdlPrepared = true;
  // SDL would otherwise turn SIGINT and SIGTERM into quit events, and the platform's own
  // handlers (which restore the terminal) must keep them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_LogSetOutputFunction(ignoreSdlLog, nullptr);
  quietAlsa();
}

// Once neither sound nor window is open, SDL is shut down whole: that also ends its D-Bus
// connection, which closing the subsystems alone leaves behind. The hints go with it, so
// they are set again next time.
void quitSdlWhenUnused() {
  if (SDL_WasInit(SDL_INIT_EVERYTHING) != 0) return;
  SDL_Quit();
  sdlPrepared = false;
}

// ---------------------------------------------------------------------------------------
// Sound: a square wave from a phase accumulator, 16-bit mono. The buffer is 10 ms (441
// frames at 44.1 kHz), so a tone starts and stops within 10 ms of the call.

constexpr int kSampleRate = 44100;
constexpr int kBufferFrames = 441;
constexpr Sint16 kAmplitude = 8000;  // a quarter of full scale: audible, not harsh

struct Sound {
  SDL_AudioDeviceID device = 0;
  bool attempted = false;
  bool subsystemUp = false;
  int rate = kSampleRate;
  std::atomic<double> step{0.0};  // cycles per frame; 0 is silence
  double phase = 0.0;             // touched by the audio thread only
  int silentFrames = 0;           // likewise
  // After a second of silence the audio thread sleeps here until the next tone, so a
  // program that beeped once costs no CPU while it waits for the user afterwards (SDL's
  // audio thread otherwise wakes for every buffer, silent or not).
  std::mutex idleLock;
  std::condition_variable wake;
  bool closing = false;
};

// Never destroyed: at exit the audio thread may still be asleep on the condition variable,
// and destroying one that a thread waits on blocks for ever.
Sound& sound = *new Sound;

void sleepUntilTone() {
  std::unique_lock<std::mutex> lock(sound.idleLock);
  sound.wake.wait(lock, [] { return sound.step.load() != 0.0 || sound.closing; });
}

void fillAudio(void*, Uint8* stream, int length) {
  auto* out = reinterpret_cast<Sint16*>(stream);
  int frames = length / static_cast<int>(sizeof(Sint16));
  double step = sound.step.load(std::memory_order_relaxed);
  if (step == 0.0 && sound.silentFrames >= sound.rate) {
    sleepUntilTone();
    sound.silentFrames = 0;
    step = sound.step.load();
  }
  if (step == 0.0) {
    sound.phase = 0.0;  // the next tone starts on a rising edge
    sound.silentFrames += frames;
    std::memset(stream, 0, static_cast<std::size_t>(length));
    return;
  }
  sound.silentFrames = 0;
  for (int i = 0; i < frames; ++i) {
    out[i] = sound.phase < 0.5 ? kAmplitude : static_cast<Sint16>(-kAmplitude);
    sound.phase += step;
    if (sound.phase >= 1.0) sound.phase -= 1.0;
  }
}

void openSound() {
  sound.attempted = true;
  prepareSdl();
  if (!sound.subsystemUp) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return quitSdlWhenUnused();
    sound.subsystemUp = true;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kBufferFrames;
  wanted.callback = fillAudio;
  SDL_AudioSpec obtained{};
  sound.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  // No device opened: the audio subsystem goes down at once. Left up, SDL's
  // device-watching thread (ALSA's sleeps in 100 ms steps) would wake the idle program ten
  // times a second for good; shutting down waits for that thread's current step, once.
  if (sound.device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sound.subsystemUp = false;
    return quitSdlWhenUnused();
  }
  sound.rate = obtained.freq > 0 ? obtained.freq : kSampleRate;
  SDL_PauseAudioDevice(sound.device, 0);
}

int toneStart(int hertz) {
  if (!sound.attempted) openSound();
  if (sound.device == 0) return 0;
  double step = hertz > 0 ? static_cast<double>(hertz) / sound.rate : 0.0;
  {
    std::lock_guard<std::mutex> lock(sound.idleLock);
    sound.step.store(step);
  }
  sound.wake.notify_all();
  return 1;
}

void toneStop() { sound.step.store(0.0, std::memory_order_relaxed); }

void soundClose() {
  if (sound.device != 0) {
    // SDL takes the audio thread's lock to close, so the thread must not be asleep.
    {
      std::lock_guard<std::mutex> lock(sound.idleLock);
      sound.closing = true;
    }
    sound.wake.notify_all();
    SDL_CloseAudioDevice(sound.device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sound.subsystemUp = false;
    quitSdlWhenUnused();
  }
  sound.device = 0;
  sound.attempted = false;
  sound.step.store(0.0);
  sound.closing = false;
  sound.silentFrames = 0;
  sound.phase = 0.0;
}

// ---------------------------------------------------------------------------------------
// Window: the framebuffer of palette indices is copied into an 8-bit indexed surface, and
// SDL converts it to whatever the window surface is. No renderer: under Xvfb and on plain
// X servers this stays on XShm and never needs OpenGL.

struct Window {
  SDL_Window* window = nullptr;
  SDL_Surface* indexed = nullptr;
  std::uint32_t palette[16] = {};
  bool paletteSet = false;
  int descriptor = -1;
  bool descriptorIsTimer = false;
  unsigned long systemId = 0;
  int buttons = 0;
  bool videoUp = false;
};

Window win;

// The X connection's descriptor becomes readable whenever the server sends an event. Other
// video drivers get a 20 ms timer instead, which is cheap and still never spins.
void chooseEventDescriptor() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(win.window, &info) && info.subsystem == SDL_SYSWM_X11) {
    win.descriptor = ConnectionNumber(info.info.x11.display);
    win.systemId = static_cast<unsigned long>(info.info.x11.window);
    return;
  }
  win.descriptor = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
  if (win.descriptor < 0) return;
  win.descriptorIsTimer = true;
  itimerspec every20ms{};
  every20ms.it_interval.tv_nsec = 20'000'000;
  every20ms.it_value.tv_nsec = 20'000'000;
  timerfd_settime(win.descriptor, 0, &every20ms, nullptr);
}

void windowClose();

bool environmentSet(const char* name) {
  const char* value = brivel::environmentValue(name);
  return value != nullptr && *value != '\0';
}

// Only the drivers the environment names are tried. Left to itself SDL would go on from a
// display that does not answer to the next driver (libwayland then prints errors) and end
// on its offscreen driver, a window nobody sees. A driver chosen with SDL_VIDEODRIVER
// stands as it is.
void chooseVideoDriver() {
  if (environmentSet("SDL_VIDEODRIVER")) return;
  bool x11 = environmentSet("DISPLAY");
  const char* wayland = brivel::environmentValue("WAYLAND_DISPLAY");
  bool waylandSocket = wayland != nullptr && *wayland != '\0' && (*wayland == '/' || environmentSet("XDG_RUNTIME_DIR"));
  SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 && waylandSocket ? "x11,wayland" : x11 ? "x11" : waylandSocket ? "wayland" : "");
}

int windowOpen(int width, int height, const char* title) {
  if (win.window != nullptr) return 1;
  prepareSdl();
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // SDL's X11 backend drops a press that comes within 10 ms of the window getting the
  // focus; without a window manager the pointer entering the window is such a focus, so
  // a program waiting for a click would lose the user's first one.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  chooseVideoDriver();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
  win.videoUp = true;
  win.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_SHOWN);
  win.indexed = SDL_CreateRGBSurfaceWithFormat(0, width, height, 8, SDL_PIXELFORMAT_INDEX8);
  if (win.window == nullptr || win.indexed == nullptr || SDL_GetWindowSurface(win.window) == nullptr) {
    windowClose();
    return 0;
  }
  win.paletteSet = false;
  win.buttons = 0;
  chooseEventDescriptor();
  SDL_ShowCursor(SDL_DISABLE);  // the mouse driver's cursor starts hidden
  return 1;
}

void updatePalette(const std::uint32_t* palette) {
  if (win.paletteSet && std::memcmp(win.palette, palette, sizeof win.palette) == 0) return;
  std::memcpy(win.palette, palette, sizeof win.palette);
  SDL_Color colours[16];
  for (int i = 0; i < 16; ++i)
    colours[i] = {static_cast<Uint8>(palette[i] >> 16), static_cast<Uint8>(palette[i] >> 8),
                  static_cast<Uint8>(palette[i]), 255};
  SDL_SetPaletteColors(win.indexed->format->palette, colours, 0, 16);
  win.paletteSet = true;
}

void windowPresent(const std::uint8_t* indices, int pitch, const std::uint32_t* palette, int x,
                              int y, int w, int h) {
  if (win.window == nullptr) return;
  SDL_Surface* screen = SDL_GetWindowSurface(win.window);
  if (screen == nullptr) return;
  SDL_Rect area{x, y, w, h};
  SDL_Rect whole{0, 0, win.indexed->w, win.indexed->h};
  if (!SDL_IntersectRect(&area, &whole, &area)) return;
  updatePalette(palette);
  for (int row = area.y; row < area.y + area.h; ++row)
    std::memcpy(static_cast<Uint8*>(win.indexed->pixels) + row * win.indexed->pitch + area.x,
                indices + row * pitch + area.x, static_cast<std::size_t>(area.w));
  SDL_Rect target = area;
  SDL_BlitSurface(win.indexed, &area, screen, &target);
  SDL_UpdateWindowSurfaceRects(win.window, &area, 1);
}

// ---------------------------------------------------------------------------------------
// Window input, translated to what the PC's keyboard and mouse driver deliver.

int extendedKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_F1: return brivel::SCAN_F1;
    case SDLK_F2: return brivel::SCAN_F2;
    case SDLK_F3: return brivel::SCAN_F3;
    case SDLK_F4: return brivel::SCAN_F4;
    case SDLK_F5: return brivel::SCAN_F5;
    case SDLK_F6: return brivel::SCAN_F6;
    case SDLK_F7: return brivel::SCAN_F7;
    case SDLK_F8: return brivel::SCAN_F8;
    case SDLK_F9: return brivel::SCAN_F9;
    case SDLK_F10: return brivel::SCAN_F10;
    case SDLK_F11: return brivel::SCAN_F11;
    case SDLK_F12: return brivel::SCAN_F12;
    case SDLK_HOME: return brivel::SCAN_HOME;
    case SDLK_UP: return brivel::SCAN_UP;
    case SDLK_PAGEUP: return brivel::SCAN_PGUP;
    case SDLK_LEFT: return brivel::SCAN_LEFT;
    case SDLK_RIGHT: return brivel::SCAN_RIGHT;
    case SDLK_END: return brivel::SCAN_END;
    case SDLK_DOWN: return brivel::SCAN_DOWN;
    case SDLK_PAGEDOWN: return brivel::SCAN_PGDN;
    case SDLK_INSERT: return brivel::SCAN_INS;
    case SDLK_DELETE: return brivel::SCAN_DEL;
    default: return 0;
  }
}

int keypadKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_7: return brivel::SCAN_HOME;
    case SDLK_KP_8: return brivel::SCAN_UP;
    case SDLK_KP_9: return brivel::SCAN_PGUP;
    case SDLK_KP_4: return brivel::SCAN_LEFT;
    case SDLK_KP_6: return brivel::SCAN_RIGHT;
    case SDLK_KP_1: return brivel::SCAN_END;
    case SDLK_KP_2: return brivel::SCAN_DOWN;
    case SDLK_KP_3: return brivel::SCAN_PGDN;
    case SDLK_KP_0: return brivel::SCAN_INS;
    case SDLK_KP_PERIOD: return brivel::SCAN_DEL;
    default: return 0;
  }
}

// The PC code of a key press, or 0 when the key arrives as text (printable characters come
// through SDL's text input, which applies the keyboard layout and Shift).
int keyCode(const SDL_KeyboardEvent& event) {
  SDL_Keycode key = event.keysym.sym;
  Uint16 mods = event.keysym.mod;
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return brivel::KEY_ENTER;
    case SDLK_BACKSPACE: return brivel::KEY_BACKSPACE;
    case SDLK_ESCAPE: return brivel::KEY_ESCAPE;
    case SDLK_TAB: return (mods & KMOD_SHIFT) ? brivel::KEY_SHIFT_TAB : brivel::KEY_TAB;
    default: break;
  }
  if (int scan = extendedKey(key)) return brivel::EXTENDED_KEY_OFFSET + scan;
  // With Num Lock off the keypad is the PC's second set of cursor keys; with it on, its
  // digits arrive as text.
  if (!(mods & KMOD_NUM))
    if (int scan = keypadKey(key)) return brivel::EXTENDED_KEY_OFFSET + scan;
  // Ctrl with a letter gives the control code (Ctrl-C is 3), as on the PC; SDL sends no
  // text for these.
  if ((mods & KMOD_CTRL) && key >= SDLK_a && key <= SDLK_z) return static_cast<int>(key - SDLK_a) + 1;
  return 0;
}

int buttonBit(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return brivel::MOUSE_LEFT_BUTTON;
    case SDL_BUTTON_RIGHT: return brivel::MOUSE_RIGHT_BUTTON;
    case SDL_BUTTON_MIDDLE: return brivel::MOUSE_MIDDLE_BUTTON;
    default: return 0;
  }
}

void mouseEvent(BrivelSdlEvent* out, int x, int y) {
  out->type = BRIVEL_SDL_EVENT_MOUSE;
  out->x = x;
  out->y = y;
  out->buttons = win.buttons;
}

// Fills out from one SDL event; false when the event means nothing to the program.
bool translate(const SDL_Event& event, BrivelSdlEvent* out) {
  switch (event.type) {
    case SDL_QUIT:
      out->type = BRIVEL_SDL_EVENT_CLOSE;
      return true;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        out->type = BRIVEL_SDL_EVENT_CLOSE;
        return true;
      }
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) SDL_UpdateWindowSurface(win.window);
      return false;
    case SDL_KEYDOWN:
      out->type = BRIVEL_SDL_EVENT_KEY;
      out->key = keyCode(event.key);
      return out->key != 0;
    case SDL_TEXTINPUT:
      out->type = BRIVEL_SDL_EVENT_TEXT;
      std::memcpy(out->text, event.text.text, sizeof out->text);
      out->text[sizeof out->text - 1] = '\0';
      return true;
    case SDL_MOUSEMOTION:
      mouseEvent(out, event.motion.x, event.motion.y);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.type == SDL_MOUSEBUTTONDOWN)
        win.buttons |= buttonBit(event.button.button);
      else
        win.buttons &= ~buttonBit(event.button.button);
      mouseEvent(out, event.button.x, event.button.y);
      return true;
    default:
      return false;
  }
}

int windowNextEvent(BrivelSdlEvent* out) {
  if (win.window == nullptr) return 0;
  if (win.descriptorIsTimer) {
    std::uint64_t expirations = 0;
    if (read(win.descriptor, &expirations, sizeof expirations) < 0) expirations = 0;
  }
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    std::memset(out, 0, sizeof *out);
    if (translate(event, out)) return 1;
  }
  return 0;
}

int windowEventDescriptor() { return win.window != nullptr ? win.descriptor : -1; }

void windowSetCursorVisible(int visible) {
  if (win.window != nullptr) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

unsigned long windowSystemId() { return win.window != nullptr ? win.systemId : 0; }

void windowClose() {
  if (win.indexed != nullptr) SDL_FreeSurface(win.indexed);
  if (win.window != nullptr) SDL_DestroyWindow(win.window);
  if (win.descriptorIsTimer && win.descriptor >= 0) close(win.descriptor);
  bool videoUp = win.videoUp;
  win = Window{};
  if (videoUp) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    quitSdlWhenUnused();
  }
}

const BrivelSdlApi api = {
    BRIVEL_SDL_API_VERSION, toneStart, toneStop, soundClose, windowOpen, windowPresent, windowNextEvent,
    windowEventDescriptor, windowSetCursorVisible, windowSystemId, windowClose,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const BrivelSdlApi* brivel_sdl_api(int version) {
  return version == BRIVEL_SDL_API_VERSION ? &api : nullptr;
}
