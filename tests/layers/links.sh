#!/usr/bin/env bash
# The link check on builds of its own: a small CMake project with one empty library tessaron_<layer>
# for each layer of scripts/layers.txt, each in its folder, writes its link graph as the program's
# build does (scripts/layer-links.cmake); each case links them by target_link_libraries in one way
# and scripts/check-layers.sh --links must name the link that runs upward, or pass.
#   links.sh <top of the sources> <cmake>
set -euo pipefail
top=$1
cmake=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The CMake code of the case (\n between commands) | what the check reports, or - where it passes
cases=(
    'target_link_libraries(tessaron_board PUBLIC tessaron_app)|board/CMakeLists.txt: tessaron_board links tessaron_app'
    'target_link_libraries(tessaron_format PRIVATE tessaron_storage)|format/CMakeLists.txt: tessaron_format links tessaron_storage'
    'target_link_libraries(tessaron_widgets INTERFACE tessaron_designs)|widgets/CMakeLists.txt: tessaron_widgets links tessaron_designs'
    'target_link_libraries(tessaron_widgets PRIVATE tessaron_assets)|widgets/CMakeLists.txt: tessaron_widgets links tessaron_assets'
    'target_link_libraries(tessaron_editor PUBLIC tessaron_board tessaron_storage)|editor/CMakeLists.txt: tessaron_editor links tessaron_storage'
    'target_link_libraries(tessaron_records PUBLIC tessaron_format PRIVATE tessaron_widgets)|records/CMakeLists.txt: tessaron_records links tessaron_widgets'
    'add_library(Tessaron::app ALIAS tessaron_app)\ntarget_link_libraries(tessaron_history PRIVATE Tessaron::app)|history/CMakeLists.txt: tessaron_history links tessaron_app'
    'target_link_libraries(tessaron_storage PUBLIC $<$<CONFIG:Debug>:tessaron_board>)|storage/CMakeLists.txt: tessaron_storage links tessaron_board'
    'set_property(TARGET tessaron_format APPEND PROPERTY LINK_LIBRARIES tessaron_app)|format/CMakeLists.txt: tessaron_format links tessaron_app'
    'target_link_libraries(tessaron_overview PRIVATE tessaron_test_support)|overview/CMakeLists.txt: tessaron_overview links tessaron_test_support'

    'target_link_libraries(tessaron_board PUBLIC tessaron_widgets tessaron_designs tessaron_storage PRIVATE tessaron_format)|-'
    'target_link_libraries(tessaron_app PUBLIC tessaron_records tessaron_history tessaron_overview tessaron_editor PRIVATE tessaron_assets)|-'
    'target_link_libraries(tessaron_designs PUBLIC tessaron_format m PRIVATE tessaron_assets)|-'
    'target_link_libraries(tessaron_editor PUBLIC $<BUILD_INTERFACE:tessaron_records> tessaron_board)|-'
    'add_library(Tessaron::format ALIAS tessaron_format)\ntarget_link_libraries(tessaron_storage PRIVATE Tessaron::format)|-'
    'target_link_libraries(tessaron_test_support INTERFACE tessaron_app)|-'
)

# The project: its libraries are the layers of the table, whatever they are.
project=$work/project
mkdir -p "$project"
mapfile -t layers < <(sed -nE 's/^([a-z0-9_]+):.*/\1/p' "$top/scripts/layers.txt")
[ ${#layers[@]} -gt 0 ] || fail "no layers read from $top/scripts/layers.txt"
{
    echo 'cmake_minimum_required(VERSION 3.25)'
    echo 'project(LayerLinks LANGUAGES C)'
    echo "include([[$top/scripts/layer-links.cmake]])"
    echo "tessaron_write_layer_links(\${CMAKE_BINARY_DIR}/layer-links.txt)"
    for layer in "${layers[@]}"; do
        mkdir "$project/$layer"
        echo "add_library(tessaron_$layer STATIC \${CMAKE_SOURCE_DIR}/empty.c)" \
            >"$project/$layer/CMakeLists.txt"
        echo "add_subdirectory($layer)"
    done
    echo 'add_library(tessaron_test_support INTERFACE)'
    echo 'include(case.cmake)'
} >"$project/CMakeLists.txt"
echo 'int layer_links_empty;' >"$project/empty.c"

for entry in "${cases[@]}"; do
    IFS='|' read -r code expected <<<"$entry"
    printf '%b\n' "$code" >"$project/case.cmake"
    "$cmake" -S "$project" -B "$work/build" >"$work/configure.log" 2>&1 \
        || fail "$code: the project did not configure: $(cat "$work/configure.log")"
    status=0
    errors=$(bash "$top/scripts/check-layers.sh" --links "$work/build/layer-links.txt" 2>&1 >/dev/null) \
        || status=$?
    if [ "$expected" = - ]; then
        if [ $status -ne 0 ] || [ -n "$errors" ]; then fail "$code: ended with $status: $errors"; fi
    else
        [ $status -eq 1 ] || fail "$code: ended with $status, not 1: $errors"
        [ "$errors" = "$expected, which is no layer below it" ] \
            || fail "$code: reported \"$errors\", not \"$expected\""
    fi
done

# Without the file of a configured build the check cannot pass.
status=0
bash "$top/scripts/check-layers.sh" --links "$work/nothing.txt" 2>/dev/null || status=$?
[ $status -eq 2 ] || fail "the check of a missing file ended with $status, not 2"
echo "each upward link named, each allowed one passed"
