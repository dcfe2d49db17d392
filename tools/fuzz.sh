#!/usr/bin/env bash
# Builds the reader fuzz driver through CMake (QM_FUZZ, without the window
# code) with clang's libFuzzer and the address and undefined sanitizers, then
# runs it for FUZZ_SECONDS (default 180), starting from the seed corpus in
# fuzz/corpus: small valid and damaged diary, exported and companion files,
# word lists, old diaries to convert, seal files and settings stores, written
# by fuzz/make_corpus.py from the file formats. QM_FUZZ_SHAPE=n keeps the
# run on one reader (the shapes are listed in fuzz/reader_fuzz.cpp). New
# inputs it finds are kept in build/fuzz/corpus; a crash leaves its input in
# build/fuzz.
# Not part of `make test`. Installs clang and its fuzzer runtime when missing
# (the package lists are refreshed first).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v clang++ >/dev/null || ! dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q 'install ok installed'; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev
fi
out="$root/build/fuzz"
flags="-g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DQM_WITH_UI=OFF -DQM_FUZZ=ON -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$out" -j"${JOBS:-2}" --target reader_fuzz
mkdir -p "$out/corpus"
cd "$out"
"$out/fuzz/reader_fuzz" -max_total_time="${FUZZ_SECONDS:-180}" -rss_limit_mb=1024 -timeout=10 \
  -print_final_stats=1 "$out/corpus" "$root/fuzz/corpus"
