"""Writes the drawing of each given emoji in a colour font's SVG table as an SVG file of its own.

Usage: font-svgs.py FONT FOLDER SIZE CODE_POINTS...
CODE_POINTS are hexadecimal, one emoji each (a presentation selector fe0f is dropped); the drawings are
written to FOLDER/00.svg, 01.svg, ... in the order given, each SIZE x SIZE pixels.
Called by make-assets.sh; needs fontTools (Debian's python3-fonttools).
"""

import os
import sys
import xml.etree.ElementTree as ElementTree

from fontTools.ttLib import TTFont

SVG_NAMESPACE = "http://www.w3.org/2000/svg"
XLINK_NAMESPACE = "http://www.w3.org/1999/xlink"


def fail(message):
    sys.exit(f"font-svgs: {message}")


def glyph_of(font, code_points):
    points = [point for point in code_points.lower().split("-") if point != "fe0f"]
    if len(points) != 1:
        fail(f"{code_points} is not a single emoji code point")
    name = font.getBestCmap().get(int(points[0], 16))
    if name is None:
        fail(f"the font has no glyph for {code_points}")
    return name


def document_of(font, glyph_id):
    for document in font["SVG "].docList:
        if document.startGlyphID <= glyph_id <= document.endGlyphID:
            return document.data
    fail(f"the font has no SVG drawing for glyph {glyph_id}")


def main():
    font_file, folder, size, *emoji = sys.argv[1:]
    font = TTFont(font_file)
    # Each emoji is drawn in font units, y pointing down from the baseline, on a square as tall as the
    # line (ascent plus descent) and centred in the glyph's advance: the square that the 128-pixel
    # bitmap fills in the bitmap version of this font.
    ascent, descent = font["hhea"].ascent, -font["hhea"].descent
    square = ascent + descent
    ElementTree.register_namespace("", SVG_NAMESPACE)
    ElementTree.register_namespace("xlink", XLINK_NAMESPACE)
    for index, code_points in enumerate(emoji):
        name = glyph_of(font, code_points)
        advance = font["hmtx"][name][0]
        glyph_id = font.getGlyphID(name)
        root = ElementTree.fromstring(document_of(font, glyph_id))
        if root.get("viewBox") is not None:
            fail(f"the drawing of {code_points} has a view box of its own")
        # A document may hold many glyphs beside the definitions they share; only this one's is drawn.
        own_id = f"glyph{glyph_id}"
        if root.find(f"{{{SVG_NAMESPACE}}}g[@id='{own_id}']") is None:
            fail(f"the SVG document for {code_points} has no {own_id}")
        for child in list(root):
            child_id = child.get("id", "")
            if child_id.startswith("glyph") and child_id != own_id:
                root.remove(child)
        root.set("width", size)
        root.set("height", size)
        root.set("viewBox", f"{(advance - square) / 2:g} {-ascent} {square} {square}")
        ElementTree.ElementTree(root).write(os.path.join(folder, f"{index:02d}.svg"), encoding="utf-8")


main()
