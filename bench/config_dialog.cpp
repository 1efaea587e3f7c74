// The system configuration at the smallest and a large e-reader screen:
// opening it (form load, every control filled, the first screen update, then
// closing with its read-back) and one page turn with its screen update.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/DoInit.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/MessageBox.h"
#include "core/Settings.h"
#include "core/ProfileDefaults.h"
#include "core/Units.h"
#include "dialogs/dlgConfiguration.h"
#include "draw/DataOptions.h"
#include "platform/ZVFonts.h"
#include "platform/ZVObjects.h"
#include "platform/event/EventQueue.h"
#include "platform/screen/EmulatedFramebuffer.h"
#include "platform/screen/Font.h"
#include "platform/font/FreeType.h"
#include "platform/window/TopWindow.h"
#include "ui/ScreenSetup.h"
#include "ui/dlgTools.h"

namespace {

// A user data folder, the program's fonts and English texts, and a main
// window over an emulated screen of the size.
struct Program {
  // Stays empty when mkdtemp fails; the destructor then has nothing to remove.
  std::string folder;
  std::unique_ptr<EventQueue> queue;
  std::unique_ptr<SingleWindow> main;

  Program(unsigned w, unsigned h) {
    // mkdtemp replaces the six X's inside t itself, so t must be a writable string and holds the
    // real folder name afterwards.
    std::string t = (std::filesystem::temp_directory_path() / "zevaro-bench-XXXXXX").string();
    folder = mkdtemp(t.data()) ? t : std::string();
    setenv("ZEVARO_DATA", (folder + "/").c_str(), 1);
    setenv("ZEVARO_SHARE", ZV_BUILD_DIR "/share/", 1);
    FreeType::Initialise();
    Font::Initialise();
    Globals_Init();
    ZVProfileResetDefault();
    Units::NotifyUnitChanged();
    Reset_Single_DoInits(MDI_READLANGUAGEFILE);
    ZVReadLanguageFile("ENGLISH.LNG");
    FillDataOptions();
    // No data files, the language file in place: closing asks nothing.
    for (char* file : {szMapFile, szTerrainFile, szWaypointFile, szAdditionalWaypointFile, szAirspaceFile,
                       szAdditionalAirspaceFile, szAirfieldFile, szInputFile})
      file[0] = '\0';
    std::filesystem::create_directories(folder + "/_Language");
    std::ofstream(folder + "/_Language/ENGLISH.LNG") << "x\n";
    // Any message box is answered with OK at once, so none can wait for a user inside a timed
    // loop.
    SetMessageBoxAnswerer([](const char*, const char*, MsgType_t) { return int(IdOk); });
    InitZVScreen(int(w), int(h), 0);
    InitZVFonts();
    ZVObjects_Create();
    queue = std::make_unique<EventQueue>();
    // A plain pointer to the queue owned here; the destructor clears it before the queue goes.
    event_queue = queue.get();
    ScreenSettings s;
    s.width = w;
    s.height = h;
    s.model = 2;  // no frame synchronisation
    s.output_dir = folder;
    s.video_memory = folder + "/fb0.raw";
    s.write_png = false;
    main = std::make_unique<SingleWindow>();
    main->Create(std::make_unique<EmulatedFramebuffer>(s));
    SetFormsMainWindow(main.get());
  }
  // Undone in reverse: the global pointers are cleared before what they point to is destroyed, and
  // the window goes before the queue. The folder comes last because the emulated screen's video
  // memory file lies in it. The error_code overload keeps a failed removal from throwing out of
  // the destructor.
  ~Program() {
    SetMessageBoxAnswerer(nullptr);
    SetFormsMainWindow(nullptr);
    main.reset();
    event_queue = nullptr;
    queue.reset();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }
  // The dialog opened last, or null while none is open.
  WndForm* Form() { return main->dialogs.empty() ? nullptr : main->dialogs.back(); }
  void Update() {
    main->Invalidate();
    main->Refresh();
  }
};

void BM_ConfigOpen(benchmark::State& state) {
  Program program(unsigned(state.range(0)), unsigned(state.range(1)));
  for (auto _ : state) {
    // Queued before the dialog opens, because the call below returns only once the form is closed.
    // The dialog's own event loop runs this callback, which draws the form and then sets the
    // result that ends the loop.
    program.queue->Push(Event(
        [](void* p) {
          auto* self = static_cast<Program*>(p);
          self->Update();
          if (WndForm* form = self->Form()) form->SetModalResult(mrOK);
        },
        &program));
    dlgConfigurationShowModal(0);
  }
}
BENCHMARK(BM_ConfigOpen)->Args({240, 320})->Args({600, 800})->Unit(benchmark::kMillisecond);

// An event carries a single pointer, so the callback gets both objects through this one.
struct TurnRun {
  Program* program;
  benchmark::State* state;
};

// Here the timed loop runs inside the callback, within one modal call, so opening and closing the
// form stay out of the figure.
void BM_ConfigPageTurn(benchmark::State& state) {
  Program program(unsigned(state.range(0)), unsigned(state.range(1)));
  TurnRun run{&program, &state};
  program.queue->Push(Event(
      [](void* p) {
        auto* run = static_cast<TurnRun*>(p);
        WndForm* form = run->program->Form();
        auto* next = form != nullptr ? dynamic_cast<WndButton*>(form->FindByName("cmdNext")) : nullptr;
        if (next == nullptr) {
          run->state->SkipWithError("no configuration form");
          // After SkipWithError this loop makes no passes.
          for (auto _ : *run->state) {
          }
        } else {
          for (auto _ : *run->state) {
            // The click handler is called directly with the button as sender, so no pointer input
            // is part of the cost.
            next->GetOnClickNotify()(next);
            run->program->Update();
          }
        }
        if (form != nullptr) form->SetModalResult(mrOK);
      },
      &run));
  dlgConfigurationShowModal(0);
}
BENCHMARK(BM_ConfigPageTurn)->Args({240, 320})->Args({600, 800})->Unit(benchmark::kMillisecond);

}  // namespace
