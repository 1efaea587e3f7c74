// The real start-up on the emulated screen with a device on a TCP port and
// live tracking with the friends radar: every thread start-up starts (the
// port's receive thread, the live tracker's sender and radar, the draw,
// calculation and sonar threads) has ended once the pilot's close, or a
// termination signal, has ended the event loop. And the device's hand-over
// at the very end.
#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/MainWindow.h"
#include "app/Shutdown.h"
#include "app/Startup.h"
#include "app/dlgStartup.h"
#include "calc/SnailTrail.h"
#include "calc/task/Task.h"
#include "comm/Sound.h"
#include "core/DoInit.h"
#include "core/FileProblems.h"
#include "core/GlobalsState.h"
#include "core/MessageBox.h"
#include "core/PasswordStore.h"
#include "core/Settings.h"
#include "logger/LiveTracker.h"
#include "platform/event/EventQueue.h"
#include "platform/event/ScreenGlobalInit.h"
#include "platform/font/FontSet.h"
#include "platform/os/CommandRunner.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The threads of this process other than the caller: id and name.
std::map<std::string, std::string> OtherThreads() {
  std::map<std::string, std::string> threads;
  const std::string self = std::to_string(gettid());
  for (const auto& e : fs::directory_iterator("/proc/self/task")) {
    const std::string id = e.path().filename().string();
    if (id == self) continue;
    std::ifstream comm(e.path() / "comm");
    std::string name;
    std::getline(comm, name);
    threads[id] = name;
  }
  return threads;
}

// The other threads once those already joined have left /proc: under an
// emulator a joined thread's host thread can take a moment to go.
std::map<std::string, std::string> OtherThreadsAfterJoins(const std::map<std::string, std::string>& expected) {
  auto threads = OtherThreads();
  for (int i = 0; i < 100 && threads != expected; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    threads = OtherThreads();
  }
  return threads;
}

std::string Names(const std::map<std::string, std::string>& threads) {
  std::string text;
  for (const auto& [id, name] : threads) text += name + " (" + id + ") ";
  return text;
}

int AnswerEveryBox(const char*, const char*, MsgType_t type) {
  return type == mbYesNo || type == mbYesNoCancel ? IdYes : IdOk;
}

void Tap(int x, int y) {
  event_queue->Push(Event(Event::MOUSE_DOWN, RasterPoint{x, y}));
  event_queue->Push(Event(Event::MOUSE_UP, RasterPoint{x, y}));
}

enum class End { PilotCloses, TerminationSignal };

class ThreadLifecycle : public ::testing::TestWithParam<End> {
protected:
  void SetUp() override {
    const std::string data = tmp_.file("data");
    fs::create_directories(data + "/_Configuration");
    setenv("ZEVARO_DATA", (data + "/").c_str(), 1);
    setenv("ZEVARO_SHARE", ZV_SYSTEM_DATA_DIR, 1);
    setenv("ZEVARO_SCREEN", "emulated", 1);
    setenv("ZEVARO_SCREEN_SIZE", "600x800", 1);
    setenv("ZEVARO_SCREEN_DIR", tmp_.file("screen").c_str(), 1);
    setenv("ZEVARO_SCREEN_PNG", "0", 1);
    setenv("ZEVARO_KEY_DEVICE", "", 1);
    setenv("ZEVARO_TOUCH_DEVICE", "", 1);
    setenv("ZEVARO_SECRETS", tmp_.file("secrets").c_str(), 1);
    setenv("INTERFACE", "lo", 1);  // counts as Wi-Fi on: nothing to switch

    zvtest::MarkInformationSeen(data);
    server_ = zvtest::GenericDeviceOnLoopback(data);
    ASSERT_GE(server_, 0);

    // Interface 1 towards a local server, and the radar towards a local API
    // host: both are refused, neither ever reaches the network.
    const int refused = zvtest::ClosedLoopbackPort();
    zvtest::WriteWholeFile(data + "/_Configuration/DEFAULT_PILOT.plt",
                           "LiveTrackerInterval=5\r\nLiveTrackerRadar_config=1\r\nLiveTrackersrv=\"127.0.0.1\"\r\n"
                           "LiveTrackerport=" + std::to_string(refused) + "\r\n");
    zvtest::WriteWholeFile(data + "/_Configuration/DEFAULT_PROFILE.prf", "EnableFLARMDisplay1=1\r\n");
    ASSERT_TRUE(PasswordStoreSet(LIVETRACKER_APP_ENTRY, "s3cret q1"));
    std::snprintf(LiveTrackerApiHost, sizeof LiveTrackerApiHost, "127.0.0.1");
    LiveTrackerApiPort = refused;

    SetMessageBoxAnswerer(AnswerEveryBox);
  }
  void TearDown() override {
    SetMessageBoxAnswerer(nullptr);
    if (server_ >= 0) close(server_);
    ResetLiveTrackerSettings();
    for (const char* name : {"ZEVARO_DATA", "ZEVARO_SHARE", "ZEVARO_SCREEN", "ZEVARO_SCREEN_SIZE",
                             "ZEVARO_SCREEN_DIR", "ZEVARO_SCREEN_PNG", "ZEVARO_KEY_DEVICE", "ZEVARO_TOUCH_DEVICE",
                             "ZEVARO_SECRETS", "INTERFACE"})
      unsetenv(name);
  }

  zvtest::TempDir tmp_;
  int server_ = -1;
};

TEST_P(ThreadLifecycle, NoThreadOutlivesTheEndOfTheEventLoop) {
  const auto before = OtherThreads();
  {
    ScreenGlobalInit screen;
    SoundGlobalInit sound;
    // A trail left from before: start-up begins with empty trails.
    SnailTrail[3].Time = 100;
    SnailNext = 4;
    LongSnailNext = 2;
    Tap(150, 775);  // Fly, once the start screen is up
    ASSERT_TRUE(Startup(""));
    ASSERT_EQ(RUN_MODE, RUN_FLY);
    EXPECT_EQ(SnailNext, 0);
    EXPECT_EQ(LongSnailNext, 0);
    EXPECT_EQ(SnailTrail[3].Time, 0);
    // The font set gave the main window the map font; the keys go to the map.
    EXPECT_EQ(MainWindow.GetFont(), &MapWindowFont);
    EXPECT_EQ(MainWindow.GetFocusedWindow(), &MainWindow);

    // Port, sender, radar, draw, calculation and sonar.
    const auto running = OtherThreads();
    EXPECT_GE(running.size(), before.size() + 6) << Names(running);

    if (GetParam() == End::PilotCloses) {
      // The close question, answered yes, runs the ordered shutdown.
      event_queue->Push(Event([](void*) { EXPECT_FALSE(MainWindow.OnClose()); }, nullptr));
    } else {
      event_queue->Push(Event([](void*) { pthread_kill(pthread_self(), SIGTERM); }, nullptr));
    }
    MainWindow.RunEventLoop();
    StopThreadsAfterSignal();  // what main runs after the loop: nothing left to do after a close
    EXPECT_EQ(OtherThreadsAfterJoins(before), before);
    EXPECT_FALSE(GlobalRunning);
    EXPECT_EQ(ProgramStarted, psInitInProgress);

    MainWindow.Destroy();
    Shutdown();
  }
  EXPECT_EQ(OtherThreadsAfterJoins(before), before);
}

INSTANTIATE_TEST_SUITE_P(Ends, ThreadLifecycle, ::testing::Values(End::PilotCloses, End::TerminationSignal),
                         [](const auto& info) {
                           return info.param == End::PilotCloses ? std::string("PilotCloses")
                                                                 : std::string("TerminationSignal");
                         });

std::string boxesShown;  // "caption: text;" of each box

int RecordEveryBox(const char* text, const char* caption, MsgType_t type) {
  boxesShown += std::string(caption) + ": " + text + ";";
  return AnswerEveryBox(text, caption, type);
}

// A task of five points with its own waypoints, as the program writes it.
std::string FivePointTask() {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zv-task type=\"Default\">\n<options/>\n<taskpoints>\n";
  for (int i = 0; i < 5; ++i) xml += "<point idx=\"" + std::to_string(i) + "\" name=\"TP" + std::to_string(i) + "\"/>\n";
  xml += "</taskpoints>\n<waypoints>\n";
  for (int i = 0; i < 5; ++i) {
    xml += "<point name=\"TP" + std::to_string(i) + "\" latitude=\"" + std::to_string(46 + 0.1 * i) +
           "\" longitude=\"7.5\" altitude=\"500\" flags=\"2\" format=\"2\"/>\n";
  }
  return xml + "</waypoints>\n</zv-task>\n";
}

// What a start and an exit leave of the pilot's files: a damaged pilot
// profile kept and told of, the default task as it was (start-up empties the
// task, the exit does not save that over it), the temporary files of a
// power cut gone but never their targets; and each thread by its name.
class SavedFiles : public ThreadLifecycle {};

TEST_F(SavedFiles, SurviveAStartAndAnExit) {
  const std::string data = tmp_.file("data");
  const std::string pilot = data + "/_Configuration/DEFAULT_PILOT.plt";
  const std::string cut = zvtest::ReadWholeFile(pilot) + "PilotName1=\"Jane Doe\"\r\nLiveTrackerusr=\"ja";
  zvtest::WriteWholeFile(pilot, cut);
  fs::create_directories(data + "/_Tasks");
  const std::string task = data + "/_Tasks/Default.zvt";
  zvtest::WriteWholeFile(task, FivePointTask());
  const std::string staleProfile = data + "/_Configuration/DEFAULT_PROFILE.prf.zvtmpAb12Cd";
  const std::string staleTask = task + ".zvtmpQw3rTy";
  zvtest::WriteWholeFile(staleProfile, "EnableFLARMDisplay1=");
  zvtest::WriteWholeFile(staleTask, "<?xml");
  boxesShown.clear();
  SetMessageBoxAnswerer(RecordEveryBox);
  // Only what this start finds, in the texts it loads (a run before in this
  // process unloaded them).
  TakeFileProblems();
  Reset_Single_DoInits(MDI_READLANGUAGEFILE);

  std::map<std::string, std::string> running;
  {
    ScreenGlobalInit screen;
    SoundGlobalInit sound;
    Tap(150, 775);  // Fly
    ASSERT_TRUE(Startup(""));
    EXPECT_FALSE(fs::exists(staleProfile));
    EXPECT_FALSE(fs::exists(staleTask));
    EXPECT_TRUE(fs::exists(data + "/_Configuration/DEFAULT_PROFILE.prf"));
    EXPECT_NE(boxesShown.find("DEFAULT_PILOT.plt: damaged, kept as DEFAULT_PILOT.plt.bad"), std::string::npos)
        << boxesShown;
    EXPECT_STREQ(PilotName_Config, "Jane Doe");
    EXPECT_EQ(Task[0].Index, -1) << "start-up begins without a task";
    // A thread takes its name first thing in its body, once it runs.
    const auto named = [&running] {
      std::set<std::string> names;
      for (const auto& [id, name] : running) names.insert(name);
      for (const char* name : {"draw", "calculation", "airspace sonar", "port A", "live tracker", "live radar"})
        if (names.count(name) != 1) return false;
      return true;
    };
    running = OtherThreads();
    for (int i = 0; i < 100 && !named(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      running = OtherThreads();
    }

    event_queue->Push(Event([](void*) { EXPECT_FALSE(MainWindow.OnClose()); }, nullptr));
    MainWindow.RunEventLoop();
    StopThreadsAfterSignal();
    MainWindow.Destroy();
    Shutdown();
  }

  std::set<std::string> names;
  for (const auto& [id, name] : running) names.insert(name);
  for (const char* name : {"draw", "calculation", "airspace sonar", "port A", "live tracker", "live radar"})
    EXPECT_EQ(names.count(name), 1u) << name << " among " << Names(running);

  EXPECT_EQ(zvtest::ReadWholeFile(task), FivePointTask());
  EXPECT_EQ(zvtest::ReadWholeFile(pilot + ".bad"), cut);
  const std::string saved = zvtest::ReadWholeFile(pilot);
  EXPECT_NE(saved.find("PilotName1=\"Jane Doe\"\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("LiveTrackerInterval=5\r\n"), std::string::npos) << saved;
}

// Exit chosen (on the start screen or through the menu) removes the marker
// that would start the reading software and powers off; any other end hands
// the device back, leaving the marker. Off the e-reader both only record.
TEST(HandOverDevice, ByTheChoiceOfTheEnd) {
  struct Case {
    bool restartToNickel;
    const char* command;
    bool markerAfter;
  };
  const Case cases[] = {{true, "/sbin/reboot", true}, {false, "/sbin/poweroff", false}};
  for (const Case& c : cases) {
    zvtest::TempDir tmp;
    setenv("ZEVARO_DATA", (tmp.path() + "/").c_str(), 1);
    fs::create_directories(tmp.file("kobo"));
    zvtest::WriteWholeFile(tmp.file("kobo/start_nickel"), "");
    zv::RecordingCommandRunner runner;
    zv::SetCommandRunner(&runner);
    RestartToNickel = c.restartToNickel;
    HandOverDevice();
    zv::SetCommandRunner(nullptr);
    unsetenv("ZEVARO_DATA");
    EXPECT_EQ(runner.lines(), std::vector<std::string>{c.command}) << c.restartToNickel;
    EXPECT_EQ(fs::exists(tmp.file("kobo/start_nickel")), c.markerAfter) << c.restartToNickel;
  }
  RestartToNickel = true;
}

}  // namespace
