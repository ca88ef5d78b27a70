#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: unit and widget tests, the checks
# of the sources (format, layers), the real-window tests under Xvfb, the packaging checks and a
# bounded fuzzing run; then the C++ tests of the window and of the records once more, built with
# AddressSanitizer in a folder of their own (build-asan), which builds only those; and once more
# built with ThreadSanitizer (build-tsan), with the suppressions of tests/tsan.supp, so that the save
# thread or the board keeper's thread touching what the window's thread touches unordered shows.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$top/build
asan=$top/build-asan
tsan=$top/build-tsan

bash "$top/scripts/deps.sh" test
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)"
ctest --test-dir "$build" --output-on-failure --timeout 900

cmake -S "$top" -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARON_ASAN=ON >/dev/null
cmake --build "$asan" --parallel "$(nproc)" --target asan_tests
ctest --test-dir "$asan" -L asan --output-on-failure --timeout 900

cmake -S "$top" -B "$tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARON_TSAN=ON >/dev/null
cmake --build "$tsan" --parallel "$(nproc)" --target tsan_tests
ctest --test-dir "$tsan" -L tsan --output-on-failure --timeout 900
