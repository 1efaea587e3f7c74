/*
 * Starts external programs through one replaceable runner. The global Run, Start and Exec ask
 * GetCommandRunner on each call, which prefers an installed runner and otherwise uses the one
 * BuildRunner makes for this build. Real execution forks and execs in SystemCommandRunner; the
 * logging and refusing runners answer false without running anything, and the recording one
 * answers from a script.
 */
#include "platform/os/CommandRunner.h"

#include "core/RuntimeLog.h"
#include "core/StatusMessage.h"
#include "platform/Kobo.h"
#include "platform/os/Process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace zv {

namespace {

std::atomic<CommandRunner*> installedRunner{nullptr};

// In the child: the event loop blocks SIGINT and SIGTERM, the command must not
// inherit that.
[[noreturn]] void ExecChild(const char* const* argv) {
  // A signal mask survives execv, so it has to be emptied before the call.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // execv does not search PATH, so argv[0] must be a usable path and argv must end with a null
  // pointer.
  execv(argv[0], const_cast<char* const*>(argv));
  // Reached only when execv failed. _exit skips the exit handlers and stdio buffers copied from
  // the parent; status 1 makes a waiting Run answer false.
  _exit(1);
}

bool WaitExitedZero(pid_t pid) {
  int status = 0;
  pid_t r;
  // A signal arriving during the wait is no result, so waitpid is repeated. A command killed by a
  // signal counts as failed, as does a non-zero exit status.
  do {
    r = waitpid(pid, &status, 0);
  } while (r < 0 && errno == EINTR);
  return r == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

#ifdef ZV_EREADER_BUILD
// The device's commands (reboot, poweroff, rmmod, killall) run only on the
// device: this build under an emulator on another machine would exec that
// machine's own programs. Anywhere but on a recognised e-reader they are
// logged, not run.
class DeviceCommandRunner : public CommandRunner {
public:
  bool Run(const char* const* argv) override { return OnDevice() ? system_.Run(argv) : logging_.Run(argv); }
  bool Start(const char* const* argv) override { return OnDevice() ? system_.Start(argv) : logging_.Start(argv); }
  bool Exec(const char* const* argv) override { return OnDevice() ? system_.Exec(argv) : logging_.Exec(argv); }

private:
  static bool OnDevice() {
    // Checked once, at the first command, and kept for the run, so the log line also appears at
    // most once.
    static const bool on = [] {
      const bool known = OnKoboDevice();
      if (!known) StartupStore(". Not on a known e-reader: its commands are logged, not run%s", "\r\n");
      return known;
    }();
    return on;
  }
  SystemCommandRunner system_;
  RefusingCommandRunner logging_;
};
#endif

void TellPilot(const char* text, const char* data) { DoStatusMessage(text, data); }

CommandRunner& BuildRunner() {
#ifdef ZV_EREADER_BUILD
  static DeviceCommandRunner runner;
#else
  static LoggingCommandRunner runner;
#endif
  return runner;
}

}  // namespace

// Arguments are not quoted: "a b" as one argument and "a", "b" as two give the same line. That is
// enough for a log; RecordingCommandRunner also keeps the separate arguments.
std::string CommandLine(const char* const* argv) {
  std::string line;
  for (const char* const* a = argv; *a; ++a) {
    if (a != argv) line += ' ';
    line += *a;
  }
  return line;
}

// Blocks the caller until the command ends.
bool SystemCommandRunner::Run(const char* const* argv) {
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) ExecChild(argv);
  return WaitExitedZero(pid);
}

bool SystemCommandRunner::Start(const char* const* argv) {
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // The middle process exits at once, so the wait below is short and the command, now orphaned,
    // is reaped by the system rather than left as a zombie of this program. True therefore means
    // that the second fork worked, not that the command was found or succeeded.
    pid_t grandchild = fork();
    if (grandchild == 0) ExecChild(argv);
    _exit(grandchild < 0 ? 1 : 0);
  }
  return WaitExitedZero(pid);
}

bool SystemCommandRunner::Exec(const char* const* argv) {
  sigset_t none, old;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, &old);
  execv(argv[0], const_cast<char* const*>(argv));
  // Still here, so execv failed: the old mask comes back and the event loop's signals are blocked
  // again as before.
  sigprocmask(SIG_SETMASK, &old, nullptr);
  return false;
}

bool LoggingCommandRunner::Run(const char* const* argv) {
  StartupStore("... command not run: %s\r\n", CommandLine(argv).c_str());
  return false;
}

bool LoggingCommandRunner::Start(const char* const* argv) {
  StartupStore("... command not started: %s\r\n", CommandLine(argv).c_str());
  return false;
}

bool LoggingCommandRunner::Exec(const char* const* argv) {
  StartupStore("... command not executed: %s\r\n", CommandLine(argv).c_str());
  return false;
}

RefusingCommandRunner::RefusingCommandRunner(Teller tell) : tell_(tell ? tell : TellPilot) {}

void RefusingCommandRunner::Tell(const char* const* argv) {
  const std::string program = argv[0] ? argv[0] : "";
  // Compared by the full argv[0], without arguments: the same program with other options is not
  // announced again, though each attempt is still logged.
  for (const std::string& p : told_)
    if (p == program) return;
  told_.push_back(program);
  const size_t slash = program.rfind('/');
  // The message shows the name after the last slash, "reboot" for "/sbin/reboot"; without a slash
  // the whole name is used.
  tell_("Not on a known e-reader, not run:", program.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
}

bool RefusingCommandRunner::Run(const char* const* argv) {
  Tell(argv);
  return LoggingCommandRunner::Run(argv);
}

bool RefusingCommandRunner::Start(const char* const* argv) {
  Tell(argv);
  return LoggingCommandRunner::Start(argv);
}

bool RefusingCommandRunner::Exec(const char* const* argv) {
  Tell(argv);
  return LoggingCommandRunner::Exec(argv);
}

bool RecordingCommandRunner::Answer(const char* const* argv, bool detached, bool replaces) {
  std::string line = CommandLine(argv);
  std::vector<std::string> args;
  for (const char* const* a = argv; *a; ++a) args.emplace_back(*a);
  commands_.push_back({line, detached, replaces, std::move(args)});
  // The exact line wins over the program. With status 1 set for "/sbin/reboot", "/sbin/reboot -f"
  // answers false unless that full line has its own status.
  auto it = statuses_.find(line);
  if (it == statuses_.end() && argv[0]) it = statuses_.find(argv[0]);
  return it == statuses_.end() || it->second == 0;
}

bool RecordingCommandRunner::Run(const char* const* argv) { return Answer(argv, false, false); }

bool RecordingCommandRunner::Start(const char* const* argv) { return Answer(argv, true, false); }

bool RecordingCommandRunner::Exec(const char* const* argv) { return Answer(argv, false, true); }

std::vector<std::string> RecordingCommandRunner::lines() const {
  std::vector<std::string> out;
  for (const auto& c : commands_) out.push_back(c.line);
  return out;
}

// The runner is not owned: it must outlive its installation, so remove it with nullptr before
// destroying it.
void SetCommandRunner(CommandRunner* runner) { installedRunner.store(runner); }

CommandRunner& GetCommandRunner() {
  CommandRunner* r = installedRunner.load();
  return r ? *r : BuildRunner();
}

}  // namespace zv

bool Run(const char* const* argv) { return zv::GetCommandRunner().Run(argv); }

bool Start(const char* const* argv) { return zv::GetCommandRunner().Start(argv); }

bool Exec(const char* const* argv) { return zv::GetCommandRunner().Exec(argv); }
