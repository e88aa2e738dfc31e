// For the editor's window tests: an Xvfb server of their own on a free display number,
// waited for and ended with the test; programs run on it with a time limit after which
// they are killed outright (an Allegro program may ignore SIGTERM); and screenshots of
// the server's screen as PNG.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "machine/pngfile.h"

namespace kwsptest {

inline bool exited(pid_t pid, int* status, int milliseconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  do {
    pid_t r = ::waitpid(pid, status, WNOHANG);
    if (r == pid || r < 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

// Ends a child: its own time first, then SIGKILL. The exit status, or minus the signal.
inline int finish(pid_t pid, int milliseconds) {
  int status = 0;
  if (!exited(pid, &status, milliseconds)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? -WTERMSIG(status) : -1;
}

// Starts argv in dir with these extra environment entries, its output into `log`.
inline pid_t start(const std::vector<std::string>& argv, const std::string& dir, const std::vector<std::string>& env,
                   const std::string& log) {
  std::vector<std::string> words = argv;
  std::vector<char*> args;
  for (auto& w : words) args.push_back(w.data());
  args.push_back(nullptr);
  std::vector<std::string> extra = env;
  pid_t pid = ::fork();
  if (pid == 0) {
    int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int null = ::open("/dev/null", O_RDONLY);
    if (out < 0 || null < 0 || ::chdir(dir.c_str()) != 0) ::_exit(126);
    ::dup2(null, 0), ::dup2(out, 1), ::dup2(out, 2);
    for (auto& e : extra) ::putenv(e.data());
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  return pid;
}

// A started program that is killed when it goes out of scope unless it was finished:
// an assertion that ends a test early leaves nothing running.
struct child {
  pid_t pid;
  explicit child(pid_t p) : pid(p) {}
  ~child() {
    if (pid > 0) kwsptest::finish(pid, 0);
  }
  child(const child&) = delete;
  child& operator=(const child&) = delete;
  int finish(int milliseconds) {
    int status = kwsptest::finish(pid, milliseconds);
    pid = -1;
    return status;
  }
};

// The processor time a process has used so far, in seconds (user and system), from
// /proc; negative when it cannot be read.
inline double cpu_seconds(pid_t pid) {
  int fd = ::open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY);
  if (fd < 0) return -1;
  char text[1024];
  ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return -1;
  text[n] = 0;
  // The fields after the name in parentheses: state is the third, utime the 14th.
  std::string s(text);
  std::size_t close = s.rfind(')');
  if (close == std::string::npos) return -1;
  unsigned long utime = 0, stime = 0;
  if (std::sscanf(s.c_str() + close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2)
    return -1;
  return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

struct xsession {
  int number = -1;
  pid_t server = -1;

  // Xvfb chooses a free display itself and tells its number through a pipe (-displayfd),
  // so that tests running side by side never share a server.
  xsession() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_t pid = start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                      "/", {}, "/dev/null");
    ::close(fds[1]);
    std::string digits;
    pollfd p{fds[0], POLLIN, 0};
    char c;
    while (digits.find('\n') == std::string::npos && ::poll(&p, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1)
      digits += c;
    ::close(fds[0]);
    if (digits.empty() || digits.find('\n') == std::string::npos) {
      finish(pid, 0);
      return;
    }
    int n = std::stoi(digits);
    for (int tries = 0; tries < 200; ++tries) {
      if (Display* d = XOpenDisplay((":" + std::to_string(n)).c_str())) {
        XCloseDisplay(d);
        number = n, server = pid;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    finish(pid, 0);
  }
  ~xsession() {
    if (server > 0) {
      ::kill(server, SIGTERM);
      finish(server, 3000);
    }
  }
  xsession(const xsession&) = delete;
  xsession& operator=(const xsession&) = delete;

  bool ready() const { return number >= 0; }
  std::string display() const { return ":" + std::to_string(number); }

  // The top-left width x height pixels of the screen as a PNG.
  bool shot(const std::string& path, int width = 640, int height = 480) const {
    Display* d = XOpenDisplay(display().c_str());
    if (!d) return false;
    XImage* image = XGetImage(d, DefaultRootWindow(d), 0, 0, width, height, AllPlanes, ZPixmap);
    bool ok = false;
    if (image) {
      std::vector<std::uint8_t> rgb;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          unsigned long p = XGetPixel(image, x, y);
          rgb.push_back(static_cast<std::uint8_t>(p >> 16)), rgb.push_back(static_cast<std::uint8_t>(p >> 8)),
              rgb.push_back(static_cast<std::uint8_t>(p));
        }
      ok = machine::writepng(path, rgb.data(), width, height);
      XDestroyImage(image);
    }
    XCloseDisplay(d);
    return ok;
  }

  // One pixel of the screen as 0xRRGGBB, or -1 when the server cannot be read.
  long pixel(int x, int y) const {
    Display* d = XOpenDisplay(display().c_str());
    if (!d) return -1;
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
    long p = image ? static_cast<long>(XGetPixel(image, 0, 0) & 0xFFFFFF) : -1;
    if (image) XDestroyImage(image);
    XCloseDisplay(d);
    return p;
  }

  // The pixels of a rectangle as 0xRRGGBB, row by row; empty when the server cannot be read.
  std::vector<long> pixels(int x, int y, int width, int height) const {
    std::vector<long> out;
    Display* d = XOpenDisplay(display().c_str());
    if (!d) return out;
    if (XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, width, height, AllPlanes, ZPixmap)) {
      for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) out.push_back(static_cast<long>(XGetPixel(image, i, j) & 0xFFFFFF));
      XDestroyImage(image);
    }
    XCloseDisplay(d);
    return out;
  }

  // Waits up to `seconds` for the pixel to become (or, with `differ`, to stop being) `value`.
  bool wait_pixel(int x, int y, long value, bool differ, int seconds = 15) const {
    for (int i = 0; i < seconds * 20; ++i) {
      long p = pixel(x, y);
      if (p >= 0 && (p != value) == differ) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // Presses a window's close button as a window manager would: the WM_DELETE_WINDOW
  // message to the first top-level window whose name holds `name`.
  bool close_window(const std::string& name) const {
    Display* d = XOpenDisplay(display().c_str());
    if (!d) return false;
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr, target = 0;
    unsigned int count = 0;
    if (XQueryTree(d, root, &root, &parent, &children, &count)) {
      for (unsigned int i = 0; i < count && !target; ++i) {
        char* title = nullptr;
        if (XFetchName(d, children[i], &title) && title) {
          if (std::string(title).find(name) != std::string::npos) target = children[i];
          XFree(title);
        }
      }
      if (children) XFree(children);
    }
    if (target) {
      XEvent e{};
      e.xclient.type = ClientMessage;
      e.xclient.window = target;
      e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
      e.xclient.format = 32;
      e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
      e.xclient.data.l[1] = CurrentTime;
      XSendEvent(d, target, False, NoEventMask, &e);
      XFlush(d);
    }
    XCloseDisplay(d);
    return target != 0;
  }

  // Runs xdotool with these arguments on this display; true when it succeeds.
  bool xdotool(const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return finish(start(argv, "/", {"DISPLAY=" + display()}, "/dev/null"), 10000) == 0;
  }
};

}  // namespace kwsptest
