// The real program run from outside: the built `zevaro` with temporary data
// folders, the emulated screen, a touch FIFO and a key FIFO; device slots as
// TCP clients of a local server. Shared by the end-to-end tests.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace zvtest {

// The program beside the build's system data folder.
std::string ProgramPath();
// The program of an unpacked e-reader package ($ZV_PACKAGE_PROGRAM, set by
// the package session of scripts/test.sh, which mounts the package at
// /opt/ZEVARO); empty: the build's own program. Such a program runs under
// the emulator alone, on its own loader, libraries and system data.
std::string PackageProgram();

// A screen PNG as 8-bit grey, row by row; false when unreadable.
bool ReadGreyPng(const std::string& path, std::vector<unsigned char>* pixels, unsigned* width, unsigned* height);

// The share of white pixels of a screen PNG (-1 when unreadable).
double WhiteShare(const std::string& path);

// The share of pixels of two PNGs of one size whose grey differs by more than
// a quarter of the range (-1 when either is unreadable or the sizes differ).
double DifferentShare(const std::string& a, const std::string& b);

// An NMEA sentence from its body after the "$": checksum and line end added.
std::string NmeaLine(const std::string& body);

class ProgramHarness : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the program with these arguments; stderr goes nowhere. With a
  // name, the program of that name beside it instead (the "PowerOff" one).
  void Start(const std::vector<std::string>& args, const std::string& name = "");
  // Exit status as main returned it (-2 reads as 254); -1000 for a signal,
  // -1001 when it still runs after 60 s.
  int Wait();

  std::string Log();
  // Waits for a text of the run-time log (false after 120 s: a failure).
  bool WaitForLog(const char* text);
  // Waits until the start-up screen of a run mode is up for the nth time:
  // its log line, then the screen drawn and resting.
  bool WaitForStartScreen(int mode = 0, size_t nth = 1);
  // Waits until the calculation thread has taken n fixes since the start
  // (its ". Fix <n> taken" lines; false after 120 s without one more).
  bool WaitForFixesTaken(unsigned n);
  // Sends a fix of a time not sent before and waits until the program has
  // taken it: its point is then in the flight log. False on a failure.
  bool SendFix(const std::string& fix);

  void Record(unsigned short type, unsigned short code, int value);
  // A tap at screen pixel (x, y) of the 600x800 portrait screen.
  void Tap(int x, int y);
  // A touch held at (x, y) for ms milliseconds.
  void Hold(int x, int y, int ms);
  // A key of the key FIFO, pressed and released (Linux key code).
  void Key(unsigned short code);
  // A tap, then the wait for the screen to change and settle.
  void TapAndWait(int x, int y, int settleMs = 300);
  // The newest screen once the program drew no other for a while (a dialog
  // draws and then rests); "" when it never settles within a minute.
  std::string SettledScreen();

  // Start-up screen, then the simulator until the map runs.
  void StartSimulator();
  // Start-up screen, then Fly.
  void StartFlying();

  // A local TCP server for device A as TCP client (written to the device
  // profile with the Generic driver); AcceptDevice waits for the program.
  void ListenForDevice();
  int AcceptDevice();
  bool Send(const std::string& text);

  size_t Frames();
  // The newest screen PNG written whole ("" before two exist).
  std::string NewestWholeFrame();

  // Waits until every status message of the run-time log is over or
  // acknowledged (false after 120 s).
  bool WaitForNoMessage();
  // The menu corner, Exit, Yes: the program ends.
  void ExitThroughTheMenu();
  // Exit on the start-up screen, Yes: the program ends asking for power-off.
  void ExitOnTheStartScreen();
  // count fixes to the device's client (ListenForDevice, AcceptDevice), a
  // second apart in their time, each once the one before was taken: RMC and
  // GGA at 60 kt eastwards from 45.5 N 6.1 E, 1,200 m.
  void SendFixes(int count);

  TempDir tmp_;
  std::string touch_;
  std::string keys_path_;
  bool use_keys_ = false;
  int keys_ = -1;
  int fifo_ = -1;
  int server_ = -1;
  int client_ = -1;
  pid_t pid_ = -1;
  // The run-time log read so far (whole lines) and the fixes seen taken.
  size_t log_read_ = 0;
  unsigned fixes_taken_ = 0, fixes_sent_ = 0;
};

}  // namespace zvtest
