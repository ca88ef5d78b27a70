#!/usr/bin/env bash
# How much of the prize file's reader and writer, the name rule and the code page the committed
# corpus reaches: builds the fuzz targets with coverage mapping, runs each once on every file of
# its corpus and prints llvm-cov's report; with --show, also the lines and branches not reached.
#   coverage.sh <this folder> <build folder> [--show]
set -euo pipefail

source_dir=$(cd "$1" && pwd)
mkdir -p "$2"
build_dir=$(cd "$2" && pwd)
show=${3:-}
profdata=$(command -v llvm-profdata-14 || command -v llvm-profdata)
cov=$(command -v llvm-cov-14 || command -v llvm-cov)

cmake -S "$source_dir/project" -B "$build_dir" -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DFUZZ_COVERAGE=ON >/dev/null
cmake --build "$build_dir" -j2 >/dev/null

rm -f "$build_dir"/*.profraw
objects=("$build_dir/codepage_fuzzer" -object "$build_dir/record_fuzzer" -object
    "$build_dir/file_fuzzer")
for target in codepage record file; do
    LLVM_PROFILE_FILE="$build_dir/$target.profraw" \
        "$build_dir/${target}_fuzzer" "$source_dir/corpus/$target"/* >/dev/null 2>&1
done
"$profdata" merge -sparse "$build_dir"/*.profraw -o "$build_dir/corpus.profdata"

format=$(cd "$source_dir/../format" && pwd)
sources=("$format/cp932codec.cpp" "$format/prizerecordreader.cpp" "$format/prizefileformat.cpp"
    "$format/prizename.cpp")
"$cov" report "${objects[@]}" -instr-profile="$build_dir/corpus.profdata" "${sources[@]}"
if [ "$show" = --show ]; then
    "$cov" show "${objects[@]}" -instr-profile="$build_dir/corpus.profdata" -show-branches=count \
        -region-coverage-lt=100 "${sources[@]}"
fi
