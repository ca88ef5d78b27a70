#!/usr/bin/env bash
# Fails on an include or a link that runs upward. Each folder is one layer, the static library
# tessaron_<folder>, and scripts/layers.txt names the layers each one may include and link besides
# itself; nothing else.
#
#   check-layers.sh [folder]          the includes of the sources in folder (by default this
#                                     repository) in every form: "board/board.h", <board/board.h>,
#                                     "../board/board.h", "board.h" of the own folder, # include
#   check-layers.sh --links <file>    the links of a configured build: the file that
#                                     scripts/layer-links.cmake writes there (layer-links.txt)
#
# Each include or link that runs upward is reported with where it is written. Angled includes of
# other headers (<QWidget>, <unicode/ucnv.h>, <memory>) name no folder of ours and are no layer.
set -euo pipefail
table=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/layers.txt

# below[layer]: the layers it may use besides itself, from the table. The table lists them
# bottom-up: a layer names only layers listed before it, so that none runs in a circle.
declare -A below=()
number=0
while IFS= read -r line || [ -n "$line" ]; do
    number=$((number + 1))
    line=${line%%#*}
    [[ $line =~ ^[[:space:]]*$ ]] && continue
    if [[ ! $line =~ ^[[:space:]]*([a-z0-9_]+):(.*)$ ]]; then
        echo "$table:$number: not a layer: \"layer: the layers below it\"" >&2
        exit 2
    fi
    layer=${BASH_REMATCH[1]}
    read -ra names <<<"${BASH_REMATCH[2]}"
    if [ -n "${below[$layer]+set}" ]; then
        echo "$table:$number: $layer is listed twice" >&2
        exit 2
    fi
    for name in ${names[@]+"${names[@]}"}; do
        if [ -z "${below[$name]+set}" ]; then
            echo "$table:$number: $layer uses $name, which is no layer listed before it" >&2
            exit 2
        fi
    done
    below[$layer]=${names[*]}
done <"$table"

allows() { # layer used
    [[ " $1 ${below[$1]} " == *" $2 "* ]]
}

# Links: each line of the file is a library, the CMakeLists.txt it is made in and the libraries of
# the project it links directly. Libraries that are no layer (the tests' own) are not checked.
if [ "${1-}" = --links ]; then
    [ $# -eq 2 ] || { echo "usage: $0 --links <layer-links.txt of a configured build>" >&2; exit 2; }
    [ -f "$2" ] || { echo "$2: no such file; configure the build first" >&2; exit 2; }
    status=0
    checked=0
    while read -r target where linked; do
        [[ $target == tessaron_* ]] || continue
        layer=${target#tessaron_}
        [ -n "${below[$layer]+set}" ] || continue
        checked=$((checked + 1))
        for library in $linked; do
            if ! allows "$layer" "${library#tessaron_}"; then
                echo "$where: $target links $library, which is no layer below it" >&2
                status=1
            fi
        done
    done <"$2"
    if [ $checked -eq 0 ]; then
        echo "$2 holds no library of a layer" >&2
        exit 2
    fi
    [ $status -eq 0 ] && echo "$checked libraries link only their own layer and the layers below it"
    exit $status
fi

[ $# -le 1 ] || { echo "usage: $0 [folder of the sources]" >&2; exit 2; }
top=$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}" && pwd)
cd "$top"

# The C++ files of a folder: in a git work tree those tracked or new, never what a build folder
# generated; elsewhere (a copied tree) every one.
in_git=$(git rev-parse --is-inside-work-tree 2>/dev/null || true)
sources() { # folder
    if [ "$in_git" = true ]; then
        git ls-files --cached --others --exclude-standard -- "$1/*.cpp" "$1/*.h"
    elif [ -d "$1" ]; then
        find "$1" -type f \( -name '*.cpp' -o -name '*.h' \) | sort
    fi
}

# Whether a name is a folder of ours: a layer (whether or not its folder exists yet), or a folder of
# the sources, as the tests'.
ours() {
    [ -n "${below[$1]+set}" ] || [ -d "$top/$1" ]
}

# Sets normalized to path $1 with its . and .. taken away; fails when it leaves the top. (Variables
# rather than printing: a subshell for each of many includes is slow on a busy machine.)
normal() {
    local part parts out=()
    IFS=/ read -ra parts <<<"$1"
    for part in "${parts[@]}"; do
        case $part in
        '' | .) ;;
        ..)
            [ ${#out[@]} -gt 0 ] || return 1
            unset 'out[-1]'
            ;;
        *) out+=("$part") ;;
        esac
    done
    printf -v normalized '%s/' "${out[@]}"
    normalized=${normalized%/}
}

# Sets included to the folder of ours that include $3 (quoted when $2 is ", angled when <) of file
# $1 reaches, or to nothing when it names no folder of ours. The compiler looks for a quoted include
# in the including file's folder first, then, as for an angled one, in the folders of the include
# path: the top of the sources among them.
reached() { # file delimiter path
    local folder=${1%/*}
    included=
    if [ "$2" = '"' ]; then
        case $3 in
        ./* | ../*) normal "$folder/$3" || return 0 ;;
        */*)
            if ours "${3%%/*}" && [ ! -e "$folder/$3" ]; then
                normal "$3" || return 0
            else
                normal "$folder/$3" || return 0
            fi
            ;;
        *) normalized=$folder/$3 ;;
        esac
    else
        normal "$3" || return 0
    fi
    # A name without a folder (<memory>, <format>) is a header of the include path.
    [[ $normalized == */* ]] || return 0
    if ours "${normalized%%/*}"; then included=${normalized%%/*}; fi
}

include='^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]*)[">]'
status=0
checked=0
for layer in "${!below[@]}"; do
    mapfile -t files < <(sources "$layer")
    [ ${#files[@]} -gt 0 ] || continue
    checked=$((checked + ${#files[@]}))
    while IFS= read -r found; do
        [[ $found =~ $include ]] || continue
        file=${BASH_REMATCH[1]} line=${BASH_REMATCH[2]} delimiter=${BASH_REMATCH[3]}
        path=${BASH_REMATCH[4]}
        reached "$file" "$delimiter" "$path"
        if [ -n "$included" ] && ! allows "$layer" "$included"; then
            if [ "$delimiter" = '"' ]; then spelled="\"$path\""; else spelled="<$path>"; fi
            echo "$file:$line: $layer includes $included ($spelled), which is no layer below it" >&2
            status=1
        fi
    done < <(grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' -- "${files[@]}" || true)
done

# A folder that is no layer yet would go unchecked.
shopt -s nullglob
for folder in */; do
    folder=${folder%/}
    case $folder in tests | benchmarks | fuzz | packaging | scripts | docs | build*) continue ;; esac
    if [ -z "${below[$folder]+set}" ] && [ -n "$(sources "$folder")" ]; then
        echo "$folder/ holds C++ files but is no layer of $table" >&2
        status=1
    fi
done

[ $status -eq 0 ] && echo "$checked files include only their own layer and the layers below it"
exit $status
