#!/usr/bin/python3
"""Builds the delivered map images from an equirectangular picture of the whole earth.

Usage: gen_maps.py EARTH_IMAGE OUTPUT_FOLDER

EARTH_IMAGE is Debian's xplanet-images earth (/usr/share/xplanet/images/earth.jpg): the whole
earth, 180 W at the left edge, 90 N at the top, equal degrees per pixel both ways.

Writes, into OUTPUT_FOLDER:
- world.gif: the whole earth, 1440 x 720 pixels (a quarter degree a pixel), with a graticule
  every 30 degrees; its frame is the world frame the map window uses.
- europe.gif and europe.inf: 25 W to 45 E, 72 N to 34 N, 1050 x 570 pixels (15 pixels a degree),
  graticule every 5 degrees; europe.inf holds the two corners and the name in the map
  description format ("72.00.00N,025.00.00W").
Needs Debian's python3-pil.
"""

import os
import sys

from PIL import Image, ImageDraw

WORLD_SIZE = (1440, 720)
EUROPE = {"west": -25, "east": 45, "north": 72, "south": 34, "scale": 15}
GRID = (255, 255, 255)


def graticule(image, west, north, degrees_per_pixel, step, colour):
    draw = ImageDraw.Draw(image)
    width, height = image.size
    lon = (west // step + 1) * step
    while lon < west + width * degrees_per_pixel:
        x = round((lon - west) / degrees_per_pixel)
        draw.line([(x, 0), (x, height)], fill=colour, width=1)
        lon += step
    lat = (north // step) * step
    while lat > north - height * degrees_per_pixel:
        y = round((north - lat) / degrees_per_pixel)
        draw.line([(0, y), (width, y)], fill=colour, width=1)
        lat -= step


def save_gif(image, path):
    image.quantize(colors=255, method=Image.Quantize.MEDIANCUT).save(path + ".tmp", format="GIF")
    os.replace(path + ".tmp", path)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    earth = Image.open(sys.argv[1]).convert("RGB")
    folder = sys.argv[2]
    os.makedirs(folder, exist_ok=True)

    world = earth.resize(WORLD_SIZE, Image.Resampling.LANCZOS)
    graticule(world, -180, 90, 360 / WORLD_SIZE[0], 30, GRID)
    save_gif(world, os.path.join(folder, "world.gif"))

    per_degree = earth.size[0] / 360
    box = (round((EUROPE["west"] + 180) * per_degree), round((90 - EUROPE["north"]) * per_degree),
           round((EUROPE["east"] + 180) * per_degree), round((90 - EUROPE["south"]) * per_degree))
    size = ((EUROPE["east"] - EUROPE["west"]) * EUROPE["scale"],
            (EUROPE["north"] - EUROPE["south"]) * EUROPE["scale"])
    europe = earth.crop(box).resize(size, Image.Resampling.BICUBIC)
    graticule(europe, EUROPE["west"], EUROPE["north"], 1 / EUROPE["scale"], 5, GRID)
    save_gif(europe, os.path.join(folder, "europe.gif"))

    def corner(lat, lon):
        return "%02d.00.00%s,%03d.00.00%s" % (abs(lat), "N" if lat >= 0 else "S", abs(lon),
                                                "E" if lon >= 0 else "W")
    with open(os.path.join(folder, "europe.inf"), "w", newline="\r\n") as inf:
        inf.write(corner(EUROPE["north"], EUROPE["west"]) + "\n")
        inf.write(corner(EUROPE["south"], EUROPE["east"]) + "\n")
        inf.write("Europe\n")


if __name__ == "__main__":
    main()
