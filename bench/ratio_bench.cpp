// Times the core's bulk operations on real files, for bench/run.sh, which
// times the reference commands (cp, head -c) on the same files and prints
// the ratios.
//   ratio_bench make-grow DIR      one diary of 10,000 entries
//   ratio_bench make-scan DIR      50 diaries of 10,000 entries
//   ratio_bench make-small DIR     one diary of 10 entries
//   ratio_bench make-find DIR      one diary of 10,000 entries, half enciphered, for
//                                  bench/find.sh, and their plain texts in DIR/plain.txt
//   ratio_bench make-print DIR     one diary of 1,000 entries (owner "Print")
//   ratio_bench grow DIR           GrowRecordLength 1000 -> 1082; prints seconds
//   ratio_bench scan DIR           the start-up scan; prints seconds

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/fixture.h"
#include "core/common/text.h"
#include "core/shell/catalogue.h"
#include "core/storage/save_entry.h"
#include "platform/fake/fakes.h"
#include "platform/os/os_platform.h"

namespace {

constexpr long kEntries = 10000;

struct Env {
    platform::FakePlatform fakes;
    platform::PosixFileSystem files;
    core::SessionState state;
    core::DiaryCatalog catalog;

    Env() {
        fakes.files = &files;
        fakes.messages.AnswerUnexpected();
    }
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::string Dir(const char* arg) {
    std::string d = arg;
    if (d.back() != '/') d += '/';
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(
            stderr, "usage: ratio_bench make-grow|make-small|make-scan|make-print|grow|scan DIR\n");
        return 2;
    }
    std::string mode = argv[1];
    std::string dir = Dir(argv[2]);
    std::filesystem::create_directories(dir);
    if (mode == "make-grow")
        return bench::MakeDiary(dir + "D0000001.qmd", "Grow", kEntries) ? 0 : 1;
    if (mode == "make-find") {
        return bench::MakeSearchDiary(dir + "D0000001.qmd", dir + "plain.txt", "Finder", kEntries)
                   ? 0
                   : 1;
    }
    if (mode == "make-small") return bench::MakeDiary(dir + "D0000001.qmd", "Small", 10) ? 0 : 1;
    if (mode == "make-print") return bench::MakeDiary(dir + "D0000001.qmd", "Print", 1000) ? 0 : 1;
    if (mode == "make-scan") {
        for (int i = 1; i <= 50; ++i) {
            std::string name = "D" + core::ZeroPad(i, 7) + ".qmd";
            if (!bench::MakeDiary(dir + name, "Owner " + std::to_string(i), kEntries, i)) return 1;
        }
        return 0;
    }
    Env env;
    platform::Platform plat = env.fakes.Get();
    core::Session session{env.state, env.catalog, plat};
    env.state.StorageDir = dir;
    if (mode == "scan") {
        auto t0 = std::chrono::steady_clock::now();
        bool ok = core::ScanDiaries(session);
        double s = Seconds(t0);
        std::printf("%.6f\n", s);
        std::fprintf(stderr, "catalogued %d diaries\n", env.catalog.count);
        return ok && env.catalog.count == 50 ? 0 : 1;
    }
    if (mode == "grow") {
        if (!core::ScanDiaries(session) || env.catalog.count != 1) return 1;
        env.state.OpenSlot = 1;
        platform::NoProgress progress;
        auto t0 = std::chrono::steady_clock::now();
        auto outcome = core::GrowRecordLength(session, 1080, "", progress);
        double s = Seconds(t0);
        std::printf("%.6f\n", s);
        return outcome.Ok() ? 0 : 1;
    }
    return 2;
}
