// Microseconds per FindRecordByDate and ReadEntry call on a diary of 10 and
// of 10,000 entries: the cost must follow the logarithmic probes only.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "bench/fixture.h"
#include "core/storage/diary_ref.h"
#include "core/storage/entry_access.h"
#include "platform/fake/fakes.h"
#include "platform/os/os_platform.h"

namespace {

// Member order matters: MakePlatform uses fakes and files while plat is being initialised, and
// session is then built from state, catalog and plat, so each must be declared before what uses
// it.
struct OpenDiary {
    platform::FakePlatform fakes;
    platform::PosixFileSystem files;
    platform::Platform plat;
    core::SessionState state;
    core::DiaryCatalog catalog;
    core::Session session;
    std::string dir;

    explicit OpenDiary(long entries) : plat(MakePlatform()), session{state, catalog, plat} {
        // The process id and the entry count keep concurrent runs and the two sizes in separate
        // directories, which the destructor removes whole.
        dir = std::filesystem::temp_directory_path() /
              ("qm-bench-" + std::to_string(::getpid()) + "-" + std::to_string(entries));
        std::filesystem::create_directories(dir);
        dir += "/";
        bench::MakeDiary(dir + "D0000001.qmd", "Bench", entries);
        std::string header;
        core::ReadHeaderFile(files, dir + "D0000001.qmd", core::BuiltInHeaderTable(), header);
        // Slot 1 is filled by hand from the header just read, so no start-up scan is needed before
        // DiaryRefOf.
        catalog.count = 1;
        catalog.Slot(1) = {header, "D0000001.qmd"};
        state.StorageDir = dir;
        state.OpenSlot = 1;
    }
    ~OpenDiary() { std::filesystem::remove_all(dir); }

    core::DiaryRef Diary() const { return core::DiaryRefOf(session); }

    platform::Platform MakePlatform() {
        fakes.files = &files;
        fakes.messages.AnswerUnexpected();
        return fakes.Get();
    }
};

void BM_FindRecordByDate(benchmark::State& st) {
    OpenDiary d(st.range(0));
    long n = st.range(0);
    long i = 0;
    for (auto _ : st) {
        // 7919 shares no factor with 10 or 10000, so the steps reach every stored date before
        // repeating, in scattered order: with n = 10 the day offsets run 0, 9, 8, 7.
        core::Date day = core::Date(1990, 1, 1).AddDays(static_cast<int>((i++ * 7919) % n));
        benchmark::DoNotOptimize(core::FindRecordByDate(d.files, d.Diary(), day.ToStored()));
    }
}
BENCHMARK(BM_FindRecordByDate)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ReadEntry(benchmark::State& st) {
    OpenDiary d(st.range(0));
    long n = st.range(0);
    long i = 0;
    for (auto _ : st) {
        // Record 1 is the header, so entries occupy records 2 to n + 1; with n = 10 the reads go
        // 2, 11, 10.
        benchmark::DoNotOptimize(core::ReadEntry(d.files, d.Diary(), 2 + (i++ * 7919) % n));
    }
}
BENCHMARK(BM_ReadEntry)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
