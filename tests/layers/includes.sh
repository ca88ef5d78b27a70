#!/usr/bin/env bash
# scripts/check-layers.sh on source trees of its own: each include that runs upward, in each form an
# include takes, fails the check and is named by its file and line; each allowed one, in the same
# forms, passes. The trees are checked as copied folders and as git work trees; a broken table of the
# layers stops the check.
#   includes.sh <check-layers.sh>
set -euo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# file | its third line (\t is a tab) | the layer the check names there, or - where it allows it
cases=(
    'board/quoted.cpp|#include "app/mainwindow.h"|app'
    'board/angled.cpp|#include <app/mainwindow.h>|app'
    'board/relative.cpp|#include "../app/mainwindow.h"|app'
    'board/dotted.cpp|#include "./../editor/prizeeditor.h"|editor'
    'board/deeper/nested.h|#include "../../history/historywindow.h"|history'
    'board/through.cpp|#include "board/../app/mainwindow.h"|app'
    'board/spaced.cpp|# include "app/mainwindow.h"|app'
    'board/indented.cpp|  #   include   <overview/prizeoverview.h>|overview'
    'board/tabbed.cpp|\t#\tinclude\t"../app/mainwindow.h"|app'
    'board/tight.cpp|#include"app/mainwindow.h"|app'
    'designs/angleddot.h|#include <./board/board.h>|board'
    'format/angled.h|#include <storage/prizefile.h>|storage'
    'widgets/sideways.cpp|#include "../assets/pictureassets.h"|assets'
    'editor/skipped.cpp|#include <storage/recordkeeper.h>|storage'
    'records/model.cpp|#include "../widgets/label.h"|widgets'
    'storage/outside.cpp|#include "tests/support/tempfolder.h"|tests'

    'board/quoted-ok.cpp|#include "storage/prizefile.h"|-'
    'board/angled-ok.cpp|#include <widgets/label.h>|-'
    'board/relative-ok.cpp|#include "../designs/pictures.h"|-'
    'board/dotted-ok.cpp|#include "./board.h"|-'
    'board/own.cpp|#include "board.h"|-'
    'board/deeper/nested-ok.h|#include "../../format/prizetable.h"|-'
    'board/deeper/own-ok.h|#include "../board.h"|-'
    'board/spaced-ok.cpp|# include "format/prizetable.h"|-'
    'board/tabbed-ok.cpp|\t#\tinclude\t<designs/pictures.h>|-'
    'app/every.cpp|#include "../history/historywindow.h"|-'
    'editor/records-ok.cpp|#include <records/prizerecords.h>|-'
    'format/icu.cpp|#include <unicode/ucnv.h>|-'
    'widgets/qt.cpp|#include <QWidget>|-'
    'widgets/qtfolder.cpp|#include <QtWidgets/QWidget>|-'
    'widgets/standard.cpp|#include <format>|-'
    'widgets/system.cpp|#include <sys/stat.h>|-'
    'widgets/commented.cpp|// #include "app/mainwindow.h"|-'
)

# Writes into folder $1 the files of the cases whose third field matches $2.
plant() { # folder pattern
    local entry file text layer
    mkdir -p "$1/tests/support"
    : >"$1/tests/support/tempfolder.h"
    for entry in "${cases[@]}"; do
        IFS='|' read -r file text layer <<<"$entry"
        # shellcheck disable=SC2053
        [[ $layer == $2 ]] || continue
        mkdir -p "$1/$(dirname "$file")"
        printf '// A file of the check'\''s tree.\n#include <memory>\n%b\nint x;\n' "$text" >"$1/$file"
    done
}

# Runs the check on folder $1, as a copied tree ($2 copy) or a git work tree ($2 git); sets $status
# and $errors (what it reports).
run_check() { # folder kind
    if [ "$2" = git ]; then git -C "$1" init -q; fi
    status=0
    errors=$(bash "$check" "$1" 2>&1 >/dev/null) || status=$?
}

for kind in copy git; do
    # Every case at once: each upward include is named, and nothing else is.
    plant "$work/$kind-all" '*'
    run_check "$work/$kind-all" $kind
    [ $status -eq 1 ] || fail "$kind: the check of every case ended with $status, not 1: $errors"
    expected=()
    for entry in "${cases[@]}"; do
        IFS='|' read -r file text layer <<<"$entry"
        [ "$layer" != - ] || continue
        message="$file:3: ${file%%/*} includes $layer "
        expected+=("$message")
        grep -qF -- "$message" <<<"$errors" || fail "$kind: \"$message\" not reported for $text: $errors"
    done
    while IFS= read -r reported; do
        named=false
        for message in "${expected[@]}"; do
            [[ $reported != "$message"* ]] || named=true
        done
        $named || fail "$kind: reported what is allowed: $reported"
    done <<<"$errors"

    # The allowed cases alone pass, though some layers of the table have no folder here.
    plant "$work/$kind-allowed" -
    run_check "$work/$kind-allowed" $kind
    if [ $status -ne 0 ] || [ -n "$errors" ]; then
        fail "$kind: the allowed includes ended with $status: $errors"
    fi
    [ ! -e "$work/$kind-allowed/overview" ] || fail "$kind: the tree holds every layer"

    # A folder of C++ files that is no layer is named, since its includes would go unchecked.
    plant "$work/$kind-unknown" -
    mkdir "$work/$kind-unknown/gadgets"
    echo '#include "app/mainwindow.h"' >"$work/$kind-unknown/gadgets/gadget.cpp"
    run_check "$work/$kind-unknown" $kind
    if [ $status -ne 1 ] || ! grep -q '^gadgets/ holds C++ files but is no layer' <<<"$errors"; then
        fail "$kind: a folder that is no layer ended with $status: $errors"
    fi
done
# A table the check cannot go by stops it: its own copy beside each table (\n between lines) |
# what it reports of the table.
tables=(
    'format:\nstorage: format board\nboard: storage|layers.txt:2: storage uses board, which is no layer listed before it'
    'widgets:\nboard: widget|layers.txt:2: board uses widget, which is no layer listed before it'
    '# bottom\nformat:\nformat: |layers.txt:3: format is listed twice'
    'format:\nstorage format|layers.txt:2: not a layer'
)
for entry in "${tables[@]}"; do
    IFS='|' read -r table expected <<<"$entry"
    copy=$(mktemp -d "$work/table.XXXX")
    mkdir "$copy/scripts" "$copy/format"
    cp "$check" "$copy/scripts/check-layers.sh"
    printf '%b\n' "$table" >"$copy/scripts/layers.txt"
    echo '#include <memory>' >"$copy/format/fine.cpp"
    status=0
    errors=$(bash "$copy/scripts/check-layers.sh" "$copy" 2>&1 >/dev/null) || status=$?
    if [ $status -ne 2 ] || [[ $errors != *"$expected"* ]]; then
        fail "the table \"$table\" ended with $status, reporting \"$errors\", not \"$expected\""
    fi
done
echo "each upward include named, each allowed one passed, each broken table refused"
