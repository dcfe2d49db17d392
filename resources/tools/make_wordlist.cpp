// Converts a plain word list (one word a line, as Debian's wamerican) into
// the spelling checker's main list "words.qms".
//   make_wordlist SOURCE TARGET
// Prints what it kept and what it left out.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "core/spelling/main_list_builder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_wordlist SOURCE TARGET\n";
        return 2;
    }
    std::ifstream source(argv[1], std::ios::binary);
    if (!source) {
        std::cerr << "make_wordlist: cannot read " << argv[1] << '\n';
        return 1;
    }
    const core::spelling::MainListBuild build = core::spelling::BuildMainList(source);
    const std::string temp = std::string(argv[2]) + ".tmp";
    {
        std::ofstream target(temp, std::ios::binary | std::ios::trunc);
        target.write(build.bytes.data(), static_cast<std::streamsize>(build.bytes.size()));
        target.close();
        if (!target) {
            std::cerr << "make_wordlist: cannot write " << temp << '\n';
            std::remove(temp.c_str());
            return 1;
        }
    }
    if (std::rename(temp.c_str(), argv[2]) != 0) {
        std::cerr << "make_wordlist: cannot rename " << temp << '\n';
        std::remove(temp.c_str());
        return 1;
    }
    std::cout << "words.qms: " << build.words << " words from " << build.lines << " lines ("
              << build.lowered << " lowered, " << build.split
              << " split at apostrophes); left out: " << build.foreign << " with other characters, "
              << build.tooLong << " over 20 letters, " << build.singleLetters << " single letters, "
              << build.duplicates << " duplicates\n";
    return 0;
}
