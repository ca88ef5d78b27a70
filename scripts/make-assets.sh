#!/usr/bin/env bash
# Regenerates the committed files under assets/: the 40 design pictures, the card back, the window icon,
# the larger desktop icon and the blank prize file.
#
# The design pictures are unmodified Noto Emoji images taken from the npm package below; which image
# becomes which design is listed in assets/design-mapping.tsv. The back and the icon are drawn with
# ImageMagick. Every output is byte-for-byte the same on each run, so a re-run shows no change in git.
#
# Needs npm, tar, sha512sum, od and ImageMagick (convert, identify). Downloads about 74 MB once; npm keeps
# the tarball in its cache for later runs.
set -euo pipefail
shopt -s inherit_errexit

readonly package_name=emoji-datasource-google
readonly package_version=16.0.0
# sha512 of the tarball, the same digest as the registry's integrity field
# sha512-ZRexfzs7MVoLnmzZmNsO4TKhnAJp5D++Vm6PpUpH/jEQQlemp3l88CjZ+DoZ2faM9R4QxZkOPJCoT8DlPhfQ3A==
readonly package_sha512=6517b17f3b3b315a0b9e6cd998db0ee132a19c0269e43fbe566e8fa54a47fe31104257a6a7797cf028d9f83a19d9f68cf51e10c5990e3c90a84fc0e53e17d0dc
readonly image_folder=package/img/google/64
readonly design_count=40
readonly gift_design=08
# The desktop icon beside the 32 x 32 window icon, for menus and software centres that show large icons.
readonly large_icon_size=128
# The prize file holds 32 prize designs with 41 slots each.
readonly prize_record_count=$((32 * 41))
# The source image of each design, indexed by design; filled from the mapping.
sources=()

assets=$(cd "$(dirname "${BASH_SOURCE[0]}")/../assets" && pwd)
readonly assets
work=$(mktemp -d)
readonly work
trap 'rm -rf "$work"' EXIT

fail() {
    echo "make-assets: $*" >&2
    exit 1
}

for tool in npm tar sha512sum od convert identify; do
    command -v "$tool" >/dev/null || fail "$tool is missing"
done

# ImageMagick stamps creation and modification times into the PNGs it writes; leaving them out (and
# stripping the other metadata) keeps re-runs byte-identical.
png_options=(-strip -define "png:exclude-chunks=date,time")

fetch_package() {
    local tarball
    tarball=$(cd "$work" && npm pack --silent "$package_name@$package_version")
    tarball=$work/$tarball
    [ -f "$tarball" ] || fail "npm pack did not produce $tarball"
    echo "$package_sha512  $tarball" | sha512sum --check --status \
        || fail "checksum mismatch for $package_name@$package_version: refusing to use $tarball"
    echo "$tarball"
}

# Reads the mapping's rows (index, file, source image) and checks that they name designs 0 to 39 in
# order, so a slip in the table cannot shift every picture after it.
read_mapping() {
    local index file source rest expected=0
    while IFS=$'\t' read -r index file source rest; do
        [[ -z "$index" || "$index" == \#* ]] && continue
        [ "$index" = "$expected" ] || fail "design-mapping.tsv: expected design $expected, found '$index'"
        [ "$file" = "$(printf '%02d.png' "$index")" ] || fail "design-mapping.tsv: design $index is named '$file'"
        [ -n "$source" ] || fail "design-mapping.tsv: design $index has no source image"
        sources+=("$source")
        expected=$((expected + 1))
    done <"$assets/design-mapping.tsv"
    [ "${#sources[@]}" -eq "$design_count" ] || fail "design-mapping.tsv lists ${#sources[@]} designs, not $design_count"
}

copy_designs() {
    local tarball=$1 design members=()
    for design in "${!sources[@]}"; do
        members+=("$image_folder/${sources[$design]}")
    done
    tar -xzf "$tarball" -C "$work" "${members[@]}"
    for design in "${!sources[@]}"; do
        cp "$work/$image_folder/${sources[$design]}" "$assets/$(printf '%02d.png' "$design")"
    done
}

# The face-down side of a panel: a maroon field crossed by a white diagonal lattice, framed by a gold
# line, a maroon line and a white margin (56 + 2 * (1 + 1 + 2) = 64 pixels).
draw_back() {
    convert -size 56x56 xc: -fx '((i+j+4)%13<2 || (i-j+137)%13<2)' +level-colors maroon,white \
        -bordercolor gold -border 1 -bordercolor maroon -border 1 -bordercolor white -border 2 \
        "${png_options[@]}" "PNG24:$assets/back.png"
}

# The window icon: the gift design at 32 x 32 in 16 colours with on/off transparency. The ICO is made
# from the finished PNG so that both hold exactly the same pixels.
draw_icon() {
    convert "$assets/$gift_design.png" -resize 32x32 -channel A -threshold 50% +channel \
        +dither -colors 16 "${png_options[@]}" "$assets/icon.png"
    convert "$assets/icon.png" -type PaletteMatte "$assets/icon.ico"
}

# The same gift design at the desktop's larger icon size, in full colour with its smooth transparency: a
# desktop icon has no 16-colour limit. The source is only 64 x 64, so it is enlarged by exactly two,
# with Lanczos to keep the outlines sharp.
draw_large_icon() {
    convert "$assets/$gift_design.png" -filter Lanczos -resize "${large_icon_size}x$large_icon_size" \
        "${png_options[@]}" "PNG32:$assets/icon-$large_icon_size.png"
}

write_blank_prize_file() {
    local record
    for ((record = 0; record < prize_record_count; record++)); do
        printf '"",0\r\n'
    done >"$assets/Data.ini"
}

check_size() {
    local file=$1 expected=$2 actual
    actual=$(identify -format '%wx%h' "$assets/$file")
    [ "$actual" = "$expected" ] || fail "$file is $actual, expected $expected"
}

check_outputs() {
    local design bit_count
    for ((design = 0; design < design_count; design++)); do
        check_size "$(printf '%02d.png' "$design")" 64x64
    done
    check_size back.png 64x64
    check_size icon.png 32x32
    check_size "icon-$large_icon_size.png" "${large_icon_size}x$large_icon_size"
    # The ICO directory entry's bit count (bytes 12-13) says whether the icon really is 16-colour.
    bit_count=$(od -An -tu2 -j12 -N2 "$assets/icon.ico" | tr -d ' ')
    [ "$bit_count" = 4 ] || fail "icon.ico has $bit_count bits per pixel, expected 4"
    [ "$(wc -c <"$assets/Data.ini")" -eq $((prize_record_count * 6)) ] || fail "Data.ini has the wrong size"
}

tarball=$(fetch_package)
read_mapping
copy_designs "$tarball"
draw_back
draw_icon
draw_large_icon
write_blank_prize_file
check_outputs
echo "make-assets: wrote $design_count designs, back.png, icon.png, icon.ico, icon-$large_icon_size.png and" \
    "Data.ini to $assets"
