#!/usr/bin/env bash
# Regenerates the committed files under assets/: the 40 design pictures at 64 and 128 pixels, the card
# back at both sizes, the window icon, the desktop icons and the blank prize file.
#
# The 64-pixel design pictures (NN.png) are unmodified Noto Emoji images taken from the first npm package
# below; which image becomes which design is listed in assets/design-mapping.tsv. The 128-pixel ones
# (NN@2x.png, the name Qt looks for at a scale above 1) and the desktop icons are the same emoji rendered
# from their vector drawing in the Noto Color Emoji font of the second package, whose Noto release has
# the same artwork as the 64-pixel images (later releases redrew some of the designs). The back and the
# window icon are drawn with ImageMagick. Every output is byte-for-byte the same on each run, so a re-run
# shows no change in git.
#
# Needs npm, tar, sha512sum, od, Debian's python3 with python3-fonttools, rsvg-convert (Debian's
# librsvg2-bin) and ImageMagick (convert, identify). Downloads about 100 MB once; npm keeps the tarballs
# in its cache for later runs.
set -euo pipefail
shopt -s inherit_errexit

readonly package_name=emoji-datasource-google
readonly package_version=16.0.0
# sha512 of the tarball, the same digest as the registry's integrity field
# sha512-ZRexfzs7MVoLnmzZmNsO4TKhnAJp5D++Vm6PpUpH/jEQQlemp3l88CjZ+DoZ2faM9R4QxZkOPJCoT8DlPhfQ3A==
readonly package_sha512=6517b17f3b3b315a0b9e6cd998db0ee132a19c0269e43fbe566e8fa54a47fe31104257a6a7797cf028d9f83a19d9f68cf51e10c5990e3c90a84fc0e53e17d0dc
readonly image_folder=package/img/google/64
# The same emoji as vector drawings, for the pictures and icons larger than 64 pixels: Noto Color Emoji
# 2.051, whose SVG table draws each emoji.
readonly font_package_name=@fontsource/noto-color-emoji
readonly font_package_version=5.3.1
# its sha512, checked the same way:
# sha512-g7gLb7aznnC50pkW78d7UnXiQcmVMQUpEXXOT4rNK6N3l90Rh7KV6Lp4MzfaHijVajA3kjy0aX9N1pvvj+Cprg==
readonly font_package_sha512=83b80b6fb6b39e70b9d29916efc77b5275e241c9953105291175ce4f8acd2ba37797dd1187b295e8ba783337da1e28d56a3037923cb4697f4dd69bef8fe0a9ae
# the package's font file that holds every emoji
readonly font_file=package/files/noto-color-emoji-emoji-400-normal.woff
# Debian's Python, which is the one that sees Debian's fontTools.
readonly python=/usr/bin/python3
# the size of the sharp design pictures
readonly svg_size=128
readonly design_count=40
readonly gift_design=08
# The desktop icons beside the 32 x 32 window icon, for menus and software centres that show large icons;
# the 64-pixel one is also the window icon at a scale of 2.
readonly icon_sizes=(48 64 128 256)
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

for tool in npm tar sha512sum od "$python" rsvg-convert convert identify; do
    command -v "$tool" >/dev/null || fail "$tool is missing"
done
"$python" -c 'import fontTools' 2>/dev/null || fail "fontTools is missing (Debian's python3-fonttools)"

# ImageMagick stamps creation and modification times into the PNGs it writes; leaving them out (and
# stripping the other metadata) keeps re-runs byte-identical.
png_options=(-strip -define "png:exclude-chunks=date,time")

fetch_package() {
    local name=$1 version=$2 sha512=$3 tarball
    tarball=$(cd "$work" && npm pack --silent "$name@$version")
    tarball=$work/$tarball
    [ -f "$tarball" ] || fail "npm pack did not produce $tarball"
    echo "$sha512  $tarball" | sha512sum --check --status \
        || fail "checksum mismatch for $name@$version: refusing to use $tarball"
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

# Writes each design's drawing to $work/svg/NN.svg. The font names each emoji by its code points without
# the emoji presentation selector (fe0f), which font-svgs.py drops.
write_design_svgs() {
    local tarball=$1 source code_points=() count
    mkdir "$work/svg"
    tar -xzf "$tarball" -C "$work/svg" "$font_file"
    for source in "${sources[@]}"; do
        code_points+=("${source%.png}")
    done
    "$python" "$(dirname "${BASH_SOURCE[0]}")/font-svgs.py" "$work/svg/$font_file" "$work/svg" "$svg_size" \
        "${code_points[@]}" || fail "$font_package_name has no usable drawing for every design"
    count=$(find "$work/svg" -maxdepth 1 -name '*.svg' | wc -l)
    [ "$count" -eq "$design_count" ] || fail "$font_package_name gave $count drawings, not $design_count"
}

render_svg() {
    local svg=$1 size=$2 file=$3
    rsvg-convert -w "$size" -h "$size" "$svg" -o "$assets/$file"
}

render_designs() {
    local design
    for ((design = 0; design < design_count; design++)); do
        render_svg "$work/svg/$(printf '%02d.svg' "$design")" "$svg_size" "$(printf '%02d@2x.png' "$design")"
    done
}

# The face-down side of a panel: a maroon field crossed by a white diagonal lattice, framed by a gold
# line, a maroon line and a white margin (56 + 2 * (1 + 1 + 2) = 64 pixels). At scale 2 every length
# doubles: the lattice lies where it lies at scale 1 but steps one pixel at a time along its diagonals.
draw_back() {
    local scale=$1 file=$2
    local field=$((56 * scale)) period=$((13 * scale)) line=$((2 * scale))
    convert -size "${field}x$field" xc: \
        -fx "((i+j+$((4 * scale)))%$period<$line || (i-j+$((137 * scale)))%$period<$line)" \
        +level-colors maroon,white -bordercolor gold -border "$scale" -bordercolor maroon -border "$scale" \
        -bordercolor white -border $((2 * scale)) "${png_options[@]}" "PNG24:$assets/$file"
}

# The window icon: the gift design at 32 x 32 in 16 colours with on/off transparency. The ICO is made
# from the finished PNG so that both hold exactly the same pixels.
draw_icon() {
    convert "$assets/$gift_design.png" -resize 32x32 -channel A -threshold 50% +channel \
        +dither -colors 16 "${png_options[@]}" "$assets/icon.png"
    convert "$assets/icon.png" -type PaletteMatte "$assets/icon.ico"
}

# The same gift design at the desktop's larger icon sizes, rendered from its drawing in full colour with
# its smooth transparency: a desktop icon has no 16-colour limit.
draw_large_icons() {
    local size
    for size in "${icon_sizes[@]}"; do
        render_svg "$work/svg/$gift_design.svg" "$size" "icon-$size.png"
    done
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
    local design size bit_count
    for ((design = 0; design < design_count; design++)); do
        check_size "$(printf '%02d.png' "$design")" 64x64
        check_size "$(printf '%02d@2x.png' "$design")" "${svg_size}x$svg_size"
    done
    check_size back.png 64x64
    check_size back@2x.png 128x128
    check_size icon.png 32x32
    for size in "${icon_sizes[@]}"; do
        check_size "icon-$size.png" "${size}x$size"
    done
    # The ICO directory entry's bit count (bytes 12-13) says whether the icon really is 16-colour.
    bit_count=$(od -An -tu2 -j12 -N2 "$assets/icon.ico" | tr -d ' ')
    [ "$bit_count" = 4 ] || fail "icon.ico has $bit_count bits per pixel, expected 4"
    [ "$(wc -c <"$assets/Data.ini")" -eq $((prize_record_count * 6)) ] || fail "Data.ini has the wrong size"
}

tarball=$(fetch_package "$package_name" "$package_version" "$package_sha512")
font_tarball=$(fetch_package "$font_package_name" "$font_package_version" "$font_package_sha512")
read_mapping
copy_designs "$tarball"
write_design_svgs "$font_tarball"
render_designs
draw_back 1 back.png
draw_back 2 back@2x.png
draw_icon
draw_large_icons
write_blank_prize_file
check_outputs
echo "make-assets: wrote $design_count designs and the back at 64 and $svg_size pixels, icon.png, icon.ico," \
    "the icons at ${icon_sizes[*]} pixels and Data.ini to $assets"
