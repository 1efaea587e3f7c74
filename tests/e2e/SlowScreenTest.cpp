// Instrument input while the screen is slow: an e-paper update takes 130 to
// 150 ms on the e-reader (longer for the emulated screen's PNG on a loaded
// machine), and a 10 Hz GPS with FLARM must never queue up behind it. The
// port's receive thread, the calculation thread and the draw thread run for
// real; the screen is a stand-in whose update waits until it is let go.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "calc/Calculations.h"
#include "calc/MonitorTestSupport.h"
#include "calc/TaskTestSupport.h"
#include "comm/CommTestSupport.h"
#include "comm/TTYPort.h"
#include "draw/DrawTestSupport.h"
#include "platform/screen/EmulatedFramebuffer.h"
#include "platform/screen/ScreenTestSupport.h"
#include "platform/window/ZVWindow.h"
#include "InProcessSupport.h"

namespace {

using MW = MapWindow;

// The emulated screen, each update held until Release.
class HeldScreen : public EmulatedFramebuffer {
public:
  struct Gate {
    std::mutex mutex;
    std::condition_variable cv;
    int entered = 0;
    bool open = false;
  };
  HeldScreen(ScreenSettings settings, Gate& gate) : EmulatedFramebuffer(std::move(settings)), gate_(gate) {}
  int SendUpdate(const MxcfbUpdateData& update) override {
    {
      std::unique_lock<std::mutex> g(gate_.mutex);
      ++gate_.entered;
      gate_.cv.notify_all();
      gate_.cv.wait(g, [&] { return gate_.open; });
    }
    return EmulatedFramebuffer::SendUpdate(update);
  }

private:
  Gate& gate_;
};

using zvtest::MainWindowStandIn;
using zvtest::WaitFor;

class SlowScreen : public zvtest::MapFixture {
protected:
  void SetUp() override {
    MapFixture::SetUp();
    texts_ = std::make_unique<zvtest::EnglishTexts>();
    saved_.Save(RUN_MODE);
    RUN_MODE = RUN_FLY;

    main_.Create(std::make_unique<HeldScreen>(
        zvtest::EmulatedScreenSettings(screen_.path(), unsigned(ScreenSizeX), unsigned(ScreenSizeY)), gate_));
    MW::SetMainWindow(&main_);
    MW::CreateSurfaces(unsigned(ScreenSizeX), unsigned(ScreenSizeY));
    MW::SetDrawTimeout(600000);  // frames come of the fixes only
    {
      ScopeLock lock(CritSec_FlightData);
      GPS_INFO = NMEA_INFO{};
      CALCULATED_INFO = DERIVED_INFO{};
    }
    InitCalculations(&GPS_INFO, &CALCULATED_INFO);
    GlobalRunning = true;
    ProgramStarted = psInitDone;
    MW::CreateDrawingThread();
    ASSERT_TRUE(WaitFor([] { return ProgramStarted == psFirstDrawDone; }));
    CreateCalculationThread();

    // The main thread's part: a repaint whenever a frame invalidated it.
    painter_ = std::thread([this] {
      while (!stop_) {
        main_.Refresh();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });

    // A GPS on slot A, a serial line with its receive thread.
    DeviceList[0].InitStruct(0);
    ASSERT_FALSE(pty_.slave.empty());
    port_ = std::make_unique<TTYPort>(0, pty_.slave, 9600, bit8N1);
    ASSERT_TRUE(port_->Initialize());
    DeviceList[0].Disabled = false;
    DeviceList[0].Com = port_.get();
    ASSERT_TRUE(port_->StartRxThread());
  }
  void TearDown() override {
    Release();
    if (port_) port_->Close();
    DeviceList[0].Com = nullptr;
    DeviceList[0].InitStruct(0);
    stop_ = true;
    if (painter_.joinable()) painter_.join();
    zvtest::StopProgramThreads(main_);
    texts_.reset();
    {
      ScopeLock lock(CritSec_FlightData);
      GPS_INFO = NMEA_INFO{};
      CALCULATED_INFO = DERIVED_INFO{};
    }
    MapFixture::TearDown();
  }

  int Entered() {
    std::lock_guard<std::mutex> g(gate_.mutex);
    return gate_.entered;
  }
  void Release() {
    {
      std::lock_guard<std::mutex> g(gate_.mutex);
      gate_.open = true;
    }
    gate_.cv.notify_all();
  }

  // Fix k: RMC and GGA a second after the one before, eastwards at 60 kt.
  static std::string Fix(int k) {
    char rmc[120], gga[120];
    std::snprintf(rmc, sizeof rmc, "GPRMC,12%02d%02d,A,4530.000,N,00610.%03d,E,060.0,090.0,211226,,", k / 60, k % 60,
                  k * 40);
    std::snprintf(gga, sizeof gga, "GPGGA,12%02d%02d,4530.000,N,00610.%03d,E,1,08,1.0,1200.0,M,48.0,M,,", k / 60,
                  k % 60, k * 40);
    return commtest::Sentence(rmc) + commtest::Sentence(gga);
  }

  zvtest::TempDir screen_;
  zvtest::GlobalsSaver saved_;
  std::unique_ptr<zvtest::EnglishTexts> texts_;
  HeldScreen::Gate gate_;
  MainWindowStandIn main_;
  std::thread painter_;
  std::atomic<bool> stop_{false};
  commtest::PtyPair pty_;
  std::unique_ptr<TTYPort> port_;
};

TEST_F(SlowScreen, FixesAreTakenAndDrawnWhileAnUpdateHangs) {
  // A frame goes to the screen, whose update does not end.
  MW::RefreshMap();
  ASSERT_TRUE(WaitFor([&] { return Entered() == 1; })) << "no update began";

  // Each fix is read, parsed and taken by the calculation thread meanwhile.
  const unsigned before = CalculationFixes;
  constexpr int kFixes = 20;
  for (int k = 0; k < kFixes; ++k) {
    ASSERT_TRUE(pty_.Send(Fix(k)));
    ASSERT_TRUE(WaitFor([&] { return CalculationFixes >= before + unsigned(k) + 1; })) << "fix " << k << " not taken";
  }
  EXPECT_EQ(CalculationFixes, before + kFixes);
  double last;
  {
    ScopeLock lock(CritSec_FlightData);
    last = GPS_INFO.Time;
    EXPECT_NEAR(GPS_INFO.Longitude, 6 + (10 + (kFixes - 1) * 0.04) / 60, 1e-9);
  }
  // The draw thread rendered the last of them into the back buffer.
  EXPECT_TRUE(WaitFor([&] {
    ScopeLock lock(CritSec_FlightData);
    return MW::DrawInfo.Time == last;
  })) << "no frame of the last fix";
  // All of it within the one update, still held.
  EXPECT_EQ(Entered(), 1);

  // Let go, the screen catches up with the newest frame.
  Release();
  EXPECT_TRUE(WaitFor([&] { return Entered() >= 2; })) << "no update after the release";
}

}  // namespace
