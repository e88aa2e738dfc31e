// The SDL2 side of the machine: a window with the scaled 320 x 200 screen, key events as
// PC scan codes, and the first joystick.
#include "machine/sdlwindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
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
  // The frame goes straight into the window's own surface, scaled here, in place of the
  // renderer: where the GL driver draws in software, its renderer costs a core's 15 % for
  // a picture standing still.
  bool throughsurface = false;
  bool held[SDL_NUM_SCANCODES] = {};  // PC keys down, to release them when focus goes
};

window w;
bool started = false;
std::uint64_t shown = 0;  // frames handed to the window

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

// A DAC entry's 6 bits widened to 8, the top bits repeated below.
std::uint8_t widen(std::uint8_t v) {
  v &= 63u;
  return static_cast<std::uint8_t>((v << 2) | (v >> 4));
}

// The palette as ARGB8888 colours.
void argbpalette(const std::uint8_t* dac, std::uint32_t (&lookup)[256]) {
  for (int i = 0; i < 256; ++i)
    lookup[i] = 0xFF000000u | (std::uint32_t{widen(dac[3 * i])} << 16) |
                (std::uint32_t{widen(dac[3 * i + 1])} << 8) | widen(dac[3 * i + 2]);
}

// The frame as 320 x 200 ARGB8888 pixels, rows pitch bytes apart.
void argbframe(const std::uint8_t* vram, const std::uint32_t (&lookup)[256], void* pixels, int pitch) {
  for (int y = 0; y < 200; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
    for (int x = 0; x < 320; ++x) row[x] = lookup[vram[320 * y + x]];
  }
}

// True when the renderer's OpenGL driver draws on the processor (Mesa's llvmpipe and
// softpipe, the old swrast), which SDL reports as accelerated all the same.
bool softwaregl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
  if (std::strcmp(info.name, "software") == 0) return true;
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  using getstring = const unsigned char* (*)(unsigned);
  auto glgetstring = reinterpret_cast<getstring>(SDL_GL_GetProcAddress("glGetString"));
  if (!glgetstring) return false;
  constexpr unsigned glrenderer = 0x1F01;
  const char* name = reinterpret_cast<const char*>(glgetstring(glrenderer));
  if (!name) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (std::strstr(name, soft)) return true;
  return false;
}

// The largest whole factor of 320 x 200 that fits the window (at least 1), and where the
// picture's top-left corner lies: centred, the rest black.
struct placement {
  int scale = 1, x = 0, y = 0;
};
placement place(int width, int height) {
  placement p;
  p.scale = std::max(1, std::min(width / 320, height / 200));
  p.x = (width - 320 * p.scale) / 2;
  p.y = (height - 200 * p.scale) / 2;
  return p;
}

// The frame into the window's surface through the palette, each pixel a square of the
// scale's size; a surface of other than 32 bits a pixel takes SDL's scaled blit.
bool drawintosurface(SDL_Surface* surface, const std::uint8_t* vram, const std::uint8_t* dac) {
  placement p = place(surface->w, surface->h);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  bool ok = true;
  if (surface->format->BytesPerPixel == 4) {
    std::uint32_t lookup[256];
    for (int i = 0; i < 256; ++i)
      lookup[i] = SDL_MapRGB(surface->format, widen(dac[3 * i]), widen(dac[3 * i + 1]), widen(dac[3 * i + 2]));
    auto* base = static_cast<std::uint8_t*>(surface->pixels);
    // The letterbox round the picture is black.
    for (int row = 0; row < surface->h; ++row) {
      std::uint8_t* line = base + static_cast<std::size_t>(row) * surface->pitch;
      if (row < p.y || row >= p.y + 200 * p.scale) {
        std::memset(line, 0, static_cast<std::size_t>(surface->w) * 4);
        continue;
      }
      if (p.x > 0) std::memset(line, 0, static_cast<std::size_t>(p.x) * 4);
      int right = p.x + 320 * p.scale;
      if (right < surface->w) std::memset(line + static_cast<std::size_t>(right) * 4, 0, static_cast<std::size_t>(surface->w - right) * 4);
    }
    // Only what lies inside the surface is drawn (a window smaller than 320 x 200 shows
    // the picture's middle).
    int x0 = std::max(0, -p.x), x1 = std::min(320 * p.scale, surface->w - p.x);
    int y0 = std::max(0, -p.y), y1 = std::min(200 * p.scale, surface->h - p.y);
    for (int y = y0; y < y1; ++y) {
      auto* out = reinterpret_cast<std::uint32_t*>(base + static_cast<std::size_t>(p.y + y) * surface->pitch) + p.x;
      const std::uint8_t* in = vram + 320 * (y / p.scale);
      if (y > y0 && y % p.scale != 0) {
        std::memcpy(out + x0, reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(out) - surface->pitch) + x0,
                    static_cast<std::size_t>(x1 - x0) * 4);
        continue;
      }
      for (int x = x0; x < x1; ++x) out[x] = lookup[in[x / p.scale]];
    }
  } else {
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!frame) ok = false;
    if (frame) {
      std::uint32_t lookup[256];
      argbpalette(dac, lookup);
      argbframe(vram, lookup, frame->pixels, frame->pitch);
      if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
      SDL_Rect to{p.x, p.y, 320 * p.scale, 200 * p.scale};
      ok = SDL_BlitScaled(frame, nullptr, surface, &to) == 0;
      SDL_FreeSurface(frame);
      return ok;
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return ok;
}

// What the window's surface shows, as RGB rows of its width.
bool surfacergb(SDL_Surface* surface, std::vector<std::uint8_t>& rgb) {
  SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
  if (!copy) return false;
  rgb.resize(static_cast<std::size_t>(copy->w) * copy->h * 3);
  for (int y = 0; y < copy->h; ++y)
    std::memcpy(rgb.data() + static_cast<std::size_t>(y) * copy->w * 3,
                static_cast<std::uint8_t*>(copy->pixels) + static_cast<std::size_t>(y) * copy->pitch,
                static_cast<std::size_t>(copy->w) * 3);
  SDL_FreeSurface(copy);
  return true;
}

bool presentthroughsurface(const std::uint8_t* vram, const std::uint8_t* dac, const std::string& shotpath) {
  // Asked afresh each time: a resize makes the window a new surface.
  SDL_Surface* surface = SDL_GetWindowSurface(w.window);
  if (!surface) return false;
  if (!drawintosurface(surface, vram, dac)) return false;
  bool ok = true;
  if (!shotpath.empty()) {
    std::vector<std::uint8_t> rgb;
    ok = surfacergb(surface, rgb) && writepng(shotpath, rgb.data(), surface->w, surface->h);
  }
  if (SDL_UpdateWindowSurface(w.window) != 0) return false;
  return ok;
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
  const char* choice = std::getenv("KOLMA_PRESENT");
  w.throughsurface = choice && *choice ? std::strcmp(choice, "surface") == 0 : softwaregl(w.renderer);
  if (w.throughsurface) {
    SDL_DestroyRenderer(w.renderer);
    w.renderer = nullptr;
    // The window's own pixels (shared memory with the X server), not a texture that SDL
    // would draw through the same OpenGL driver.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(w.window)) return "";
    // No surface of its own for this window: the renderer it is.
    w.throughsurface = false;
    w.renderer = SDL_CreateRenderer(w.window, -1, 0);
    if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (!w.renderer) return nodisplay(SDL_GetError());
  }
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
  w.throughsurface = false;
}

bool haswindow() { return w.window != nullptr; }

bool presentsthroughsurface() { return w.throughsurface; }

std::uint64_t presents() { return shown; }

bool present(const std::uint8_t* vram, const std::uint8_t* dac, const std::string& shotpath) {
  ++shown;
  if (w.throughsurface) return presentthroughsurface(vram, dac, shotpath);
  if (!w.texture) return false;
  std::uint32_t lookup[256];
  argbpalette(dac, lookup);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(w.texture, nullptr, &pixels, &pitch) != 0) return false;
  argbframe(vram, lookup, pixels, pitch);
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
