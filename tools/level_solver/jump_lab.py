#!/usr/bin/env python3
"""Writes the jump lab, the flat level on which `level-solver --envelope` measures the runner's jumps:
flat ground at height 3 from the start, a small obstacle at x 70 and a wall twenty tiles high at x 130.
It stands in for Level 1-1 (the scene the trial loads) from tools/level_solver/jump_lab/levels/."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', 'level_maker'))
from level_maker import Level  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), 'jump_lab', 'levels', 'Level11.tmx')

if __name__ == '__main__':
    lv = Level('spring').run(240)
    lv.obstacle(70)
    lv.wall(130, 3, 23)
    lv.checkpoint(2)
    # The lab lies outside the content folder: its tileset is the shipped one.
    lv.write(OUT, tilesets='../../../../content/tilesets')
    print(f'written to {OUT}')
