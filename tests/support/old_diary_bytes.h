#pragma once

// The files of the previous version, "GenInfo.qmr" and a ".qmu" diary,
// written from their format by the tests themselves for every test of the
// conversion. Standard C++ only, as diary_bytes.h.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "support/diary_bytes.h"

namespace testfiles {

// A key of 20 numbers (each line of "GenInfo.qmr" holds three times it, give
// or take one, as rounding allows), every text encoded by subtracting the
// key. Key values up to 10 leave room to encode the line breaks of an entry.
struct OldFiles {
    std::array<int, 21> key{};
    OldFiles() {
        for (int k = 1; k <= 20; ++k) key[static_cast<std::size_t>(k)] = (k * 3) % 10 + 1;
    }
    std::string Encode(const std::string& plain) const {
        std::string out = plain;
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<char>(static_cast<unsigned char>(out[i]) - key[i % 20 + 1]);
        return out;
    }
    struct Block {
        std::string file, owner, password, size;
    };
    std::string GenInfo(const std::vector<Block>& blocks) const {
        std::string g;
        for (int k = 1; k <= 20; ++k) {
            const int v = key[static_cast<std::size_t>(k)] * 3 + (k % 3 == 0   ? 1
                                                                  : k % 3 == 1 ? -1
                                                                               : 0);
            g += std::to_string(v) + "\r\n";
        }
        g += "unused\r\n";
        g += Encode(std::to_string(blocks.size())) + "\r\n";
        for (int i = 23; i <= 27; ++i) g += "unused\r\n";
        for (const Block& b : blocks) {
            g += Encode(b.file) + "\r\n" + Encode(b.owner) + "\r\n" + Encode(b.password) + "\r\n" +
                 Encode(b.size) + "\r\n";
        }
        return g;
    }
    // The ".qmu": record 1 the count, then date and text, each encoded.
    std::string Qmu(const std::vector<std::pair<std::string, std::string>>& entries, int size,
                    long count = -1) const {
        const int length = 8 * size + 16;
        std::string bytes = RecordBytes(
            Encode(Digits(count < 0 ? static_cast<long>(entries.size()) : count, 5)), length);
        for (const auto& [date, text] : entries) bytes += RecordBytes(Encode(date + text), length);
        return bytes;
    }
};

}  // namespace testfiles
