#!/usr/bin/env bash
# Builds the prize file fuzzer with clang, AddressSanitizer, UndefinedBehaviorSanitizer and
# libFuzzer in a build folder of its own, then runs it for a bounded number of inputs on a copy of
# the seed corpus, so that nothing is written into the source tree.
#   run_fuzzer.sh <this folder> <build folder> [runs]
# A crash, a leak or undefined behaviour makes libFuzzer exit non-zero and leaves the input that
# caused it in <build folder>/run/artifacts/.
set -euo pipefail

source_dir=$1
build_dir=$2
runs=${3:-20000}

cmake -S "$source_dir/project" -B "$build_dir" -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j2

work="$build_dir/run"
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
cp "$source_dir"/corpus/* "$work/corpus/"
cd "$work"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$build_dir/prize_file_fuzzer" -runs="$runs" -max_len=65536 -timeout=10 \
    -artifact_prefix="$work/artifacts/" "$work/corpus"
