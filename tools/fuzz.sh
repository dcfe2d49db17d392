#!/usr/bin/env bash
# Builds the reader fuzz driver with clang's libFuzzer and runs it for
# FUZZ_SECONDS (default 180). Needs clang and its runtime from Debian.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
command -v clang++ >/dev/null || { sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo; $sudo apt-get install -y -qq clang libclang-rt-14-dev; }
out="$root/build/fuzz"
mkdir -p "$out/corpus"
mapfile -t sources < <(find "$root/src/core" "$root/src/platform/os" -name '*.cpp' | sort)
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/src" -I"$root" "${sources[@]}" "$root/fuzz/reader_fuzz.cpp" -o "$out/reader_fuzz"
"$out/reader_fuzz" -max_total_time="${FUZZ_SECONDS:-180}" -rss_limit_mb=1024 -timeout=10 \
  -print_final_stats=1 "$out/corpus"
