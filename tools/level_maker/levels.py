#!/usr/bin/env python3
"""Writes the levels after Level 1-1 from their descriptions in code, one module a season (spring.py,
summer.py, autumn.py, winter.py), to content/levels/LevelNN.tmx; run from the repository root:
python3 tools/level_maker/levels.py [LevelNN ...]"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import autumn  # noqa: E402
import spring  # noqa: E402
import summer  # noqa: E402
import winter  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), '..', '..', 'content', 'levels')

LEVELS = {
    'Level12': spring.level12, 'Level13': spring.level13, 'Level14': spring.level14,
    'Level21': summer.level21, 'Level22': summer.level22, 'Level23': summer.level23, 'Level24': summer.level24,
    'Level31': autumn.level31, 'Level32': autumn.level32, 'Level33': autumn.level33, 'Level34': autumn.level34,
    'Level41': winter.level41, 'Level42': winter.level42, 'Level43': winter.level43, 'Level44': winter.level44,
}

if __name__ == '__main__':
    names = sys.argv[1:] or list(LEVELS)
    for name in names:
        total = LEVELS[name]().write(os.path.join(OUT, name + '.tmx'))
        print(f'{name}: {total} coins in all')
