// The one command runner of the program. A build made for the e-reader
// (ZV_EREADER_BUILD) runs commands; every other build writes the command line
// to the run-time log and does not run it, so no run or test here reboots,
// powers off or reconfigures the machine. Tests install a recording runner.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace zv {

class CommandRunner {
public:
  virtual ~CommandRunner() = default;
  virtual bool Run(const char* const* argv) = 0;
  virtual bool Start(const char* const* argv) = 0;
  // Replaces the process by argv: no return when it worked.
  virtual bool Exec(const char* const* argv) = 0;
};

// Forks and executes for real: the e-reader build's runner.
class SystemCommandRunner : public CommandRunner {
public:
  bool Run(const char* const* argv) override;
  bool Start(const char* const* argv) override;
  bool Exec(const char* const* argv) override;
};

// Logs "... command not run: <command line>" and reports failure, since
// nothing was done.
class LoggingCommandRunner : public CommandRunner {
public:
  bool Run(const char* const* argv) override;
  bool Start(const char* const* argv) override;
  bool Exec(const char* const* argv) override;
};

// The e-reader build off a recognised e-reader: logs as above and tells the
// pilot, once per program, that the command was not run (a reboot or a
// power-off that never comes must not look like a device that hangs).
class RefusingCommandRunner : public LoggingCommandRunner {
public:
  // tell shows a status message; by default the program's own.
  using Teller = void (*)(const char* text, const char* data);
  explicit RefusingCommandRunner(Teller tell = nullptr);
  bool Run(const char* const* argv) override;
  bool Start(const char* const* argv) override;
  bool Exec(const char* const* argv) override;

private:
  void Tell(const char* const* argv);
  Teller tell_;
  std::vector<std::string> told_;
};

// Records every command line and answers a scripted exit status (0 unless
// set for the exact line or for its program).
class RecordingCommandRunner : public CommandRunner {
public:
  struct Command {
    std::string line;
    bool detached;  // Start rather than Run
    bool replaces = false;  // Exec: an answer of success stands for no return
    std::vector<std::string> args;  // argv, one element per argument
  };

  bool Run(const char* const* argv) override;
  bool Start(const char* const* argv) override;
  bool Exec(const char* const* argv) override;

  void SetExitStatus(const std::string& line_or_program, int status) {
    statuses_[line_or_program] = status;
  }
  const std::vector<Command>& commands() const { return commands_; }
  std::vector<std::string> lines() const;
  void Clear() { commands_.clear(); }

private:
  bool Answer(const char* const* argv, bool detached, bool replaces);

  std::vector<Command> commands_;
  std::map<std::string, int> statuses_;
};

// argv joined with blanks.
std::string CommandLine(const char* const* argv);

// Installs a runner in place of the build's own; nullptr restores it.
void SetCommandRunner(CommandRunner* runner);
CommandRunner& GetCommandRunner();

}  // namespace zv
