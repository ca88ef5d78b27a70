#!/usr/bin/env bash
# The desktop launcher on its own, as installed by cmake --install: the program beside it is replaced by
# a stand-in that notes the folder it was started in, so that no display is needed. Each case starts
# the launcher from a folder of no importance, as a desktop would, with a home folder of its own.
set -euo pipefail
build=$1
assets=$2

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_under "$build" "$work/usr"
launcher=$work/usr/games/tessaron-launcher
[ -x "$launcher" ] || fail "$launcher is not installed"
cat >"$work/usr/games/tessaron" <<'STAND_IN'
#!/bin/sh
pwd >"$TESSARON_STARTED_IN"
STAND_IN
chmod 755 "$work/usr/games/tessaron"
# Reached through a link, as from a folder of links on the user's PATH.
ln -s "$launcher" "$work/linked-launcher"

edited=$work/edited.ini
write_earlier_records "$assets/Data.ini" "$edited"

# Each row: the case | XDG_DATA_HOME (unset, or a value; WORK stands for the case's folder) | the
# Data.ini already in the data folder (none, edited, dangling) | the launcher started directly or
# through the link | the folder the program must run in (HOME and WORK as above).
cases=(
    "first start in a fresh home|unset|none|direct|HOME/.local/share/tessaron"
    "a data home of the user's own|WORK/data|none|direct|WORK/data/tessaron"
    "an empty data home means the default||none|direct|HOME/.local/share/tessaron"
    "a relative data home means the default|data|none|direct|HOME/.local/share/tessaron"
    "records of an earlier start are kept|unset|edited|direct|HOME/.local/share/tessaron"
    "a dangling link is not written through|unset|dangling|direct|HOME/.local/share/tessaron"
    "started through a link to the launcher|unset|none|link|HOME/.local/share/tessaron"
)

number=0
for row in "${cases[@]}"; do
    IFS='|' read -r name data_home before started expected <<<"$row"
    number=$((number + 1))
    case_dir=$work/case$number
    home=$case_dir/home
    mkdir -p "$home" "$case_dir/elsewhere"
    folder=${expected/HOME/$home}
    folder=${folder/WORK/$case_dir}

    case $before in
    none) ;;
    edited) mkdir -p "$folder" && cp "$edited" "$folder/Data.ini" ;;
    dangling) mkdir -p "$folder" && ln -s "$case_dir/moved-away.ini" "$folder/Data.ini" ;;
    esac

    environment=(HOME="$home" TESSARON_STARTED_IN="$case_dir/started-in")
    if [ "$data_home" = unset ]; then
        environment=(-u XDG_DATA_HOME "${environment[@]}")
    else
        environment+=(XDG_DATA_HOME="${data_home/WORK/$case_dir}")
    fi
    command=$launcher
    [ "$started" = link ] && command=$work/linked-launcher

    (cd "$case_dir/elsewhere" && env "${environment[@]}" "$command") \
        || fail "$name: the launcher failed"

    [ -f "$case_dir/started-in" ] || fail "$name: the program was not started"
    [ "$(cat "$case_dir/started-in")" = "$folder" ] \
        || fail "$name: the program ran in $(cat "$case_dir/started-in"), not in $folder"
    [ ! -e "$case_dir/elsewhere/Data.ini" ] || fail "$name: a Data.ini was placed in the starting folder"
    case $before in
    none)
        cmp "$assets/Data.ini" "$folder/Data.ini" || fail "$name: $folder/Data.ini is not the blank one"
        [ "$(stat -c %a "$folder")" = 700 ] || fail "$name: $folder is open to others ($(stat -c %a "$folder"))"
        ;;
    edited) cmp "$edited" "$folder/Data.ini" || fail "$name: the records were changed" ;;
    dangling)
        [ -L "$folder/Data.ini" ] || fail "$name: the link was replaced"
        [ ! -e "$case_dir/moved-away.ini" ] || fail "$name: a file was written through the link"
        ;;
    esac
    echo "ok $number - $name"
done
