#!/usr/bin/env bash
# Fails on an include that runs upward. Each folder is one layer and names the layers it includes
# ("widgets/label.h"); a layer may include itself and the layers below it, nothing else:
#     assets, widgets, format       the bottom: they include only themselves
#     storage <- format
#     records <- format
#     designs <- format, assets
#     board <- widgets, designs, format, storage
#     editor <- board, widgets, designs, records, format
#     overview <- widgets, designs, format
#     history <- widgets, designs, format, storage
#     app <- every layer
# The tests, the benchmarks and the fuzzer stand outside and may include any layer.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"

declare -A below=(
    [assets]=""
    [widgets]=""
    [format]=""
    [storage]="format"
    [records]="format"
    [designs]="format assets"
    [board]="widgets designs format storage"
    [editor]="board widgets designs records format"
    [overview]="widgets designs format"
    [history]="widgets designs format storage"
    [app]="history overview editor board designs records storage format widgets assets"
)

status=0
checked=0
for layer in "${!below[@]}"; do
    allowed=" $layer ${below[$layer]} "
    while IFS= read -r file; do
        checked=$((checked + 1))
        while IFS=: read -r line included; do
            if [[ $allowed != *" $included "* ]]; then
                echo "$file:$line: $layer includes $included, which is no layer below it" >&2
                status=1
            fi
        done < <(grep -noE '^\s*#\s*include\s+"[a-z]+/' "$file" \
            | sed -E 's/^([0-9]+):.*"([a-z]+)\/$/\1:\2/')
    done < <(git ls-files --cached --others --exclude-standard -- "$layer/*.cpp" "$layer/*.h")
done

# A folder that is no layer yet would go unchecked.
for folder in */; do
    folder=${folder%/}
    case $folder in tests | benchmarks | fuzz | packaging | scripts | docs | build*) continue ;; esac
    if [ -z "${below[$folder]+set}" ] \
        && [ -n "$(git ls-files --cached --others --exclude-standard -- "$folder/*.cpp" "$folder/*.h")" ]; then
        echo "$folder/ holds C++ files but is no layer of $0" >&2
        status=1
    fi
done

[ $status -eq 0 ] && echo "$checked files include only their own layer and the layers below it"
exit $status
