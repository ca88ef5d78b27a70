#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer
# in a build folder of their own, or runs one of them on a copy of its committed corpus, so that
# nothing is written into the source tree.
#   run_fuzzer.sh <this folder> <build folder> build
#   run_fuzzer.sh <this folder> <build folder> codepage|record|file|gainlog [libFuzzer options]
# A crash, a leak, undefined behaviour or a broken round trip makes libFuzzer exit non-zero and
# leaves the input that caused it in <build folder>/<target>/artifacts/. The tests give each target
# a bounded number of runs; a long run of one target, on one core, in the background:
#   fuzz/run_fuzzer.sh fuzz build/fuzz-build build
#   nice fuzz/run_fuzzer.sh fuzz build/fuzz-build record -max_total_time=600 -print_final_stats=1
set -euo pipefail

source_dir=$(cd "$1" && pwd)
mkdir -p "$2"
build_dir=$(cd "$2" && pwd)
target=$3
shift 3

if [ "$target" = build ]; then
    cmake -S "$source_dir/project" -B "$build_dir" -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build_dir" -j2
    exit 0
fi

dict=$source_dir/prizefile.dict
case $target in
    codepage) max_len=256 ;;
    record) max_len=1024 ;;
    file) max_len=65536 ;;
    gainlog) max_len=4096 dict=$source_dir/gainlog.dict ;;
    *) echo "unknown target: $target" >&2; exit 2 ;;
esac

work="$build_dir/$target"
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
cp "$source_dir/corpus/$target"/* "$work/corpus/"
cd "$work"

# A long run's memory and speed stay steady with a smaller quarantine than the default 256 MiB
# and allocation stacks two frames deep: whole ones, through Qt's frames, make the stack store
# grow without end and halve the speed. To see them whole, run the target on the artifact with
# ASAN_OPTIONS=malloc_context_size=30.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=32:malloc_context_size=2
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$build_dir/${target}_fuzzer" -max_len=$max_len -timeout=10 \
    -dict="$dict" -artifact_prefix="$work/artifacts/" "$@" "$work/corpus"
