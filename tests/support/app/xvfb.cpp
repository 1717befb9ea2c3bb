#include "support/app/xvfb.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

// Only for the message a window manager sends; libX11 is opened at run time.
#include <X11/Xlib.h>

extern char** environ;

namespace xvfb {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

}  // namespace

// Output of a command run through the shell, trailing newline removed.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// Asks a window to close, as a window manager's close button does.
bool RequestClose(const std::string& window) {
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!x11) return false;
  auto openDisplay = reinterpret_cast<Display* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
  auto internAtom = reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(dlsym(x11, "XInternAtom"));
  auto sendEvent = reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(dlsym(x11, "XSendEvent"));
  auto closeDisplay = reinterpret_cast<int (*)(Display*)>(dlsym(x11, "XCloseDisplay"));
  bool sent = false;
  if (openDisplay && internAtom && sendEvent && closeDisplay) {
    if (Display* display = openDisplay(nullptr)) {
      XEvent event{};
      event.xclient.type = ClientMessage;
      event.xclient.window = std::stoul(window);
      event.xclient.message_type = internAtom(display, "WM_PROTOCOLS", False);
      event.xclient.format = 32;
      event.xclient.data.l[0] = static_cast<long>(internAtom(display, "WM_DELETE_WINDOW", False));
      event.xclient.data.l[1] = CurrentTime;
      sent = sendEvent(display, event.xclient.window, False, NoEventMask, &event) != 0;
      closeDisplay(display);  // flushes
    }
  }
  dlclose(x11);
  return sent;
}

bool Child::Start(const std::vector<std::string>& args, const std::string& logPath) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) pid = -1;
  return pid > 0;
}

int Child::WaitForExit(Clock::duration limit) {
  const auto deadline = Clock::now() + limit;
  while (pid > 0) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (Clock::now() > deadline) return -1;
    std::this_thread::sleep_for(20ms);
  }
  return -1;
}

bool Child::Running() { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }

Child::~Child() {
  if (pid > 0) {
    kill(pid, SIGTERM);
    if (WaitForExit(2s) == -1 && pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
}

void XvfbTest::SetUpTestSuite() {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) return;
  program = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "kelvane";
  if (!fs::exists(program)) return;
  // Xvfb picks a free display and writes its number into the pipe when it
  // is ready for clients.
  int ready[2];
  if (pipe(ready) != 0) return;
  server = new Child;
  const std::string logDir = fs::temp_directory_path();
  server->Start({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                logDir + "/kelvane_xvfb.log");
  close(ready[1]);
  std::string number;
  char c;
  while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
  close(ready[0]);
  if (number.empty()) return;
  setenv("DISPLAY", (":" + number).c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  // Ready means a client gets through, which on a busy machine can lag
  // behind the number being written.
  const auto deadline = Clock::now() + 10s;
  while (Output("xdotool getdisplaygeometry").empty()) {
    if (Clock::now() > deadline) {
      serverUnreachable = true;
      return;
    }
    std::this_thread::sleep_for(50ms);
  }
  // In sanitizer builds: the X, D-Bus and GL drivers the program loads keep
  // allocations until exit. Leaks of the program's own code are the unit
  // tests' business; here only behaviour and exit codes count.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  const std::string before = sanitizer && *sanitizer ? std::string(sanitizer) + ":" : "";
  setenv("ASAN_OPTIONS", (before + "detect_leaks=0").c_str(), 1);
  available = true;
}

void XvfbTest::TearDownTestSuite() {
  delete server;
  server = nullptr;
}

void XvfbTest::SetUp() {
  if (serverUnreachable) FAIL() << "Xvfb started but accepted no client";
  if (!available) GTEST_SKIP() << "needs Xvfb, xdotool and the kelvane program";
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  log = (fs::temp_directory_path() / (std::string("kelvane_") + test->test_suite_name() + "_" + test->name() + ".log"))
            .string();
}

std::string XvfbTest::WaitForWindow(const std::string& search, const std::string& except, Clock::duration limit) {
  const auto deadline = Clock::now() + limit;
  do {
    for (const std::string& id : Lines(Output("xdotool search --onlyvisible " + search))) {
      if (id != except) return id;
    }
    std::this_thread::sleep_for(50ms);
  } while (Clock::now() < deadline);
  return "";
}

void XvfbTest::Press(const std::string& window, const char* key) {
  // Without a window manager the keyboard goes where it is sent.
  Output("xdotool windowfocus --sync " + window);
  Output(std::string("xdotool key ") + key);
}

}  // namespace xvfb
