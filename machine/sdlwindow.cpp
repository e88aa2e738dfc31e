// The SDL2 side of the machine: a window with the scaled 320 x 200 screen, key events as
// PC scan codes, and the first joystick.
#include "machine/sdlwindow.h"

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "machine/pngfile.h"
#include "machine/scancodes.h"

namespace machine::sdl {

namespace {

struct window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  SDL_Joystick* joystick = nullptr;
  bool held[SDL_NUM_SCANCODES] = {};  // PC keys down, to release them when focus goes
};

window w;
bool started = false;

std::string nodisplay(const std::string& why) {
  return "Cannot open a display (" + why +
         "): set KOLMA_PLATFORM=headless to run without one";
}

void sendkey(void (*key)(std::uint8_t), SDL_Scancode sc, bool down) {
  pckey k = pcscancode(sc);
  if (k.code == 0) return;
  w.held[sc] = down;
  if (k.extended) key(0xE0);
  key(static_cast<std::uint8_t>(k.code | (down ? 0 : 0x80)));
}

}  // namespace

std::string open() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(driver && *driver) && !(x11 && *x11) && !(wayland && *wayland))
    return nodisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
  // Without a choice of our own SDL falls back to a window nobody sees when the display is
  // not there; the display named is the one to open, or the run ends saying so.
  if (!(driver && *driver)) SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland && *wayland ? "wayland,x11" : "x11");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) != 0) {
    std::string name = wayland && *wayland ? std::string("WAYLAND_DISPLAY=") + wayland : "";
    if (x11 && *x11) name += std::string(name.empty() ? "" : ", ") + "DISPLAY=" + x11;
    return nodisplay(name.empty() ? SDL_GetError() : name + " cannot be opened");
  }
  started = true;
  if (SDL_NumJoysticks() > 0) w.joystick = SDL_JoystickOpen(0);
  return "";
}

void close() {
  closewindow();
  if (w.joystick) SDL_JoystickClose(w.joystick);
  w.joystick = nullptr;
  if (started) SDL_Quit();
  started = false;
}

std::string openwindow() {
  int scale = 3;
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    // The largest whole factor that leaves room round the window.
    scale = std::max(1, std::min(desktop.w * 4 / 5 / 320, desktop.h * 4 / 5 / 200));
  }
  w.window = SDL_CreateWindow("KOLMA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320 * scale,
                              200 * scale, SDL_WINDOW_RESIZABLE);
  if (!w.window) return nodisplay(SDL_GetError());
  w.renderer = SDL_CreateRenderer(w.window, -1, 0);
  if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
  if (!w.renderer) return nodisplay(SDL_GetError());
  SDL_RenderSetLogicalSize(w.renderer, 320, 200);
  SDL_RenderSetIntegerScale(w.renderer, SDL_TRUE);
  w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                320, 200);
  if (!w.texture) return nodisplay(SDL_GetError());
  return "";
}

void closewindow() {
  if (w.texture) SDL_DestroyTexture(w.texture);
  if (w.renderer) SDL_DestroyRenderer(w.renderer);
  if (w.window) SDL_DestroyWindow(w.window);
  w.texture = nullptr;
  w.renderer = nullptr;
  w.window = nullptr;
}

bool haswindow() { return w.window != nullptr; }

bool present(const std::uint8_t* vram, const std::uint8_t* dac, const std::string& shotpath) {
  if (!w.texture) return false;
  std::uint32_t lookup[256];
  for (int i = 0; i < 256; ++i) {
    auto wide = [&](int c) {
      std::uint32_t v = dac[3 * i + c] & 63u;
      return (v << 2) | (v >> 4);
    };
    lookup[i] = 0xFF000000u | (wide(0) << 16) | (wide(1) << 8) | wide(2);
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(w.texture, nullptr, &pixels, &pitch) != 0) return false;
  for (int y = 0; y < 200; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
    for (int x = 0; x < 320; ++x) row[x] = lookup[vram[320 * y + x]];
  }
  SDL_UnlockTexture(w.texture);
  SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
  SDL_RenderClear(w.renderer);
  SDL_RenderCopy(w.renderer, w.texture, nullptr, nullptr);
  bool ok = true;
  if (!shotpath.empty()) {
    // What the window shows, at the window's size: read before the buffers swap.
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(w.renderer, &width, &height);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    SDL_RenderSetLogicalSize(w.renderer, 0, 0);
    ok = SDL_RenderReadPixels(w.renderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3) == 0 &&
         writepng(shotpath, rgb.data(), width, height);
    SDL_RenderSetLogicalSize(w.renderer, 320, 200);
  }
  SDL_RenderPresent(w.renderer);
  return ok;
}

bool pumpevents(void (*key)(std::uint8_t), void (*quit)()) {
  bool redraw = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit();
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat) sendkey(key, e.key.keysym.scancode, true);  // repeats are no press
        break;
      case SDL_KEYUP:
        sendkey(key, e.key.keysym.scancode, false);
        break;
      case SDL_WINDOWEVENT:
        // Keys let go while another window has the focus would stay held for ever.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
          for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
            if (w.held[sc]) sendkey(key, static_cast<SDL_Scancode>(sc), false);
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESTORED)
          redraw = true;
        break;
      default:
        break;
    }
  }
  return redraw;
}

joystickreading readjoystick() {
  joystickreading r;
  if (!w.joystick) {
    r.xcount = r.ycount = 65500;
    return r;
  }
  SDL_JoystickUpdate();
  // The axes as one-shot timings round a centre of about 1000 counts.
  auto timing = [](Sint16 axis) { return 1 + (static_cast<int>(axis) + 32768) * 2000 / 65536; };
  r.xdone = r.ydone = true;
  r.xcount = timing(SDL_JoystickGetAxis(w.joystick, 0));
  r.ycount = timing(SDL_JoystickNumAxes(w.joystick) > 1 ? SDL_JoystickGetAxis(w.joystick, 1) : 0);
  r.port = 0xFF;
  for (int b = 0; b < 4 && b < SDL_JoystickNumButtons(w.joystick); ++b)
    if (SDL_JoystickGetButton(w.joystick, b)) r.port = static_cast<std::uint8_t>(r.port & ~(0x10 << b));
  return r;
}

void sleepmicroseconds(std::int64_t us) {
  if (us <= 0) return;
  SDL_Delay(static_cast<Uint32>((us + 999) / 1000));
}

}  // namespace machine::sdl
