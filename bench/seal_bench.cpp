// Builds the files the sealed-diary ratios are measured on, and times the
// password derivation alone:
//   seal_bench make DIR        a diary "Finder" of 10,000 entries (half
//                              enciphered, as find.sh's) with the password
//                              "Secret", and its texts plain in DIR/plain.txt
//   seal_bench derive SEAL     derives the key from "Secret" with the limits
//                              of the seal file SEAL and opens its wrapped
//                              key; prints the seconds it took
//   seal_bench cheapen SEAL    wraps the key of SEAL anew with libsodium's
//                              least limits, so that a command's own work on
//                              the sealed diary is not drowned by the
//                              derivation (measured alone)

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/fixture.h"
#include "core/storage/seal.h"

namespace {

// Gives the diary at `path` the password `password` in its header.
bool SetPassword(const std::string& path, const std::string& password) {
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    if (f == nullptr) return false;
    std::string record(1000, '\0');
    const bool read = std::fread(record.data(), 1, record.size(), f) == record.size();
    const std::size_t length =
        static_cast<unsigned char>(record[0]) |
        (static_cast<std::size_t>(static_cast<unsigned char>(record[1])) << 8);
    std::string header =
        core::HeaderDecipher(core::Trim(record.substr(2, length)), core::BuiltInHeaderTable());
    core::DiaryHeader(header).Set(core::field::Password, password);
    auto enciphered = core::HeaderEncipher(core::Trim(header), core::BuiltInHeaderTable());
    if (!read || !enciphered || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return false;
    }
    bench::PutRecord(f, core::PadRight(*enciphered, 998), 1000);
    return std::fclose(f) == 0;
}

int Derive(const std::string& sealPath) {
    std::ifstream in(sealPath, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string problem;
    auto file = core::seal::ParseSealFile(bytes, problem);
    if (!file) {
        std::fprintf(stderr, "seal_bench: %s\n", problem.c_str());
        return 1;
    }
    const auto t0 = std::chrono::steady_clock::now();
    auto keys = core::seal::OpenSeal(*file, "Secret", core::seal::SystemRandom());
    const auto t1 = std::chrono::steady_clock::now();
    if (!keys) return 1;
    std::printf("%.4f\n", std::chrono::duration<double>(t1 - t0).count());
    return 0;
}

int Cheapen(const std::string& sealPath) {
    std::ifstream in(sealPath, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::string problem;
    auto file = core::seal::ParseSealFile(bytes, problem);
    if (!file) return 1;
    auto keys = core::seal::OpenSeal(*file, "Secret", core::seal::SystemRandom());
    if (!keys || !core::seal::Rewrap(*file, *keys, "Secret", core::seal::TestLimits())) return 1;
    std::ofstream out(sealPath, std::ios::binary | std::ios::trunc);
    out << core::seal::EncodeSealFile(*file);
    return out.good() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode == "make") {
        const std::string dir = std::string(argv[2]) + "/";
        return bench::MakeSearchDiary(dir + "D0000001.qmd", dir + "plain.txt", "Finder", 10000) &&
                       SetPassword(dir + "D0000001.qmd", "Secret")
                   ? 0
                   : 1;
    }
    if (mode == "derive") return Derive(argv[2]);
    if (mode == "cheapen") return Cheapen(argv[2]);
    std::fprintf(stderr, "usage: seal_bench make DIR | derive SEALFILE | cheapen SEALFILE\n");
    return 2;
}
