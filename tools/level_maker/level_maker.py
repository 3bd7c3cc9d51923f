#!/usr/bin/env python3
"""Writes a level file (Tiled TMX, the layout of content/levels/Level11.tmx) from a short description in
code: ground runs left to right at a height, with pits, steps, walls, one-way platforms, bricks, small
obstacles, pick-ups and enemies placed in world units (one tile a unit, y up, the ground's top at `y`).

Used by levels.py, which holds the levels themselves; open the results in Tiled to touch them up."""

WIDTH, HEIGHT, TILE = 240, 24, 64
# Tile ids (gids) of every season's tileset: the same in each.
TOP, FILL, TOP_LEFT, TOP_RIGHT = 1, 2, 3, 4
SLOPE_UP, SLOPE_DOWN, SLOPE_UP_FILL, SLOPE_DOWN_FILL = 7, 8, 9, 10
ONEWAY, ONEWAY_LEFT, ONEWAY_RIGHT = 11, 12, 13
BRICK, SMALL_OBSTACLE, WALL = 14, 15, 16
DECOR = list(range(17, 25))


class Level:
    def __init__(self, season):
        self.season = season
        self.ground = [[0] * WIDTH for _ in range(HEIGHT)]  # [y][x], y up
        self.oneway = [[0] * WIDTH for _ in range(HEIGHT)]
        self.bricks = [[0] * WIDTH for _ in range(HEIGHT)]
        self.obstacles = [[0] * WIDTH for _ in range(HEIGHT)]
        self.decor = [[0] * WIDTH for _ in range(HEIGHT)]
        self.surface = [None] * WIDTH  # top of the ground per column (None over a pit)
        self.x = 0
        self.y = 3
        self.coins, self.enemies, self.boxes, self.machines = [], [], [], []
        self.checkpoints = []

    # --- ground, left to right ---
    def run(self, n):
        for i in range(n):
            c = self.x + i
            for yy in range(self.y):
                self.ground[yy][c] = FILL
            self.ground[self.y - 1][c] = TOP
            self.surface[c] = self.y
        self.x += n
        return self

    def run_up(self, n, step, last):
        """n tiles of ground whose last `last` stand `step` higher: a step up that the runner runs into."""
        if not step:
            return self.run(n)
        self.run(n - last)
        self.height(self.y + step)
        return self.run(last)

    def pit(self, n):
        self.x += n
        return self

    def height(self, y):
        self.y = y
        return self

    def slope(self, rise):
        """Rises (or falls) one unit a column for |rise| columns."""
        for i in range(abs(rise)):
            c = self.x + i
            top = self.y + i if rise > 0 else self.y - 1 - i
            for yy in range(top):
                self.ground[yy][c] = FILL
            self.ground[top][c] = SLOPE_UP if rise > 0 else SLOPE_DOWN
            if top >= 1 and i > 0 if rise > 0 else top >= 1:
                self.ground[top - 1][c] = SLOPE_UP_FILL if rise > 0 else SLOPE_DOWN_FILL
            self.surface[c] = top + 1
        self.x += abs(rise)
        self.y += rise
        return self

    # --- things placed at (x, y) ---
    def wall(self, x, y0, y1, width=1):
        for c in range(x, x + width):
            for yy in range(y0, y1):
                self.ground[yy][c] = WALL
        return self

    def block(self, x, y0, y1, width):
        """A solid ledge of ground tiles."""
        for c in range(x, x + width):
            for yy in range(y0, y1):
                self.ground[yy][c] = FILL
            self.ground[y1 - 1][c] = TOP
        return self

    def platform(self, x, y, width):
        for c in range(x, x + width):
            self.oneway[y][c] = ONEWAY
        self.oneway[y][x] = ONEWAY_LEFT
        self.oneway[y][x + width - 1] = ONEWAY_RIGHT
        return self

    def brick_row(self, x, y, width):
        for c in range(x, x + width):
            self.bricks[y][c] = BRICK
        return self

    def obstacle(self, x, y=None):
        self.obstacles[self.surface[x] if y is None else y][x] = SMALL_OBSTACLE
        return self

    def coin_row(self, x, y, n, dx=1.0, dy=0.0):
        for i in range(n):
            self.coins.append((x + 0.5 + i * dx, y + 0.5 + i * dy))
        return self

    def coin_arc(self, x, y, n, dx=1.0, rise=1.5):
        for i in range(n):
            t = (i / (n - 1)) * 2 - 1 if n > 1 else 0
            self.coins.append((x + 0.5 + i * dx, y + 0.5 + rise * (1 - t * t)))
        return self

    def walker(self, x, right=False):
        self.enemies.append((x, self.surface[x] if self.surface[x] else self.y, 0, right))
        return self

    def walker_at(self, x, y, right=False):
        self.enemies.append((x, y, 0, right))
        return self

    def spiky(self, x, y=None):
        """A spiky enemy at a world x, which may fall between two tiles."""
        self.enemies.append((x, self.surface[int(x)] if y is None else y, 1, False))
        return self

    def box(self, x, y):
        self.boxes.append((x, y))
        return self

    def machine(self, x, y, count=4, direction=1):
        self.machines.append((x, y, count, direction))
        return self

    def checkpoint(self, x):
        self.checkpoints.append(x)
        return self

    def flowers(self, seed):
        """Decoration on the ground's top, never on a pit or under a thing."""
        import random
        r = random.Random(seed)
        for c in range(WIDTH):
            s = self.surface[c]
            if s is not None and s < HEIGHT and r.random() < 0.12 and self.ground[s][c] == 0 \
                    and self.obstacles[s][c] == 0:
                self.decor[s][c] = r.choice(DECOR)
        return self

    def chimney(self, x, rise=8, ledge=8):
        """A chimney of wall jumps standing on the ground at x: a left wall the runner runs under and a right
        wall it runs into, two tiles apart. It climbs by jumping from one wall to the other and steps out
        right onto a ledge `rise` tiles up (the layout of Level 1-1's chimney)."""
        g = self.surface[x]
        self.wall(x, g + 2, g + rise + 2, 2)
        self.wall(x + 4, g, g + rise, 2)
        if ledge:
            self.block(x + 6, g + rise - 3, g + rise, ledge)
        return self

    # --- the file ---
    def write(self, path, end_x=226, start_x=10, tilesets='../tilesets'):
        # The runner ends past x = 229 on ground that goes on to the right edge.
        lines = ['<?xml version="1.0" encoding="UTF-8"?>',
                 f'<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" '
                 f'width="{WIDTH}" height="{HEIGHT}" tilewidth="{TILE}" tileheight="{TILE}" infinite="0" '
                 f'nextlayerid="12" nextobjectid="{{NEXT}}">',
                 f' <tileset firstgid="1" source="{tilesets}/{self.season}.tsx"/>']

        def tiles(layer_id, name, grid, phys, tag, collider, order):
            lines.append(f' <layer id="{layer_id}" name="{name}" width="{WIDTH}" height="{HEIGHT}">')
            lines.append('  <properties>')
            lines.append(f'   <property name="layer" type="int" value="{phys}"/>')
            lines.append(f'   <property name="tag" value="{tag}"/>')
            lines.append(f'   <property name="collider" type="bool" value="{"true" if collider else "false"}"/>')
            lines.append(f'   <property name="order" type="int" value="{order}"/>')
            lines.append('  </properties>')
            lines.append('  <data encoding="csv">')
            rows = [','.join(str(v) for v in grid[HEIGHT - 1 - r]) for r in range(HEIGHT)]
            lines.append(',\n'.join(rows))
            lines.append('</data>')
            lines.append(' </layer>')

        tiles(1, 'Decor', self.decor, 0, 'Decor', False, -1)
        tiles(2, 'Ground', self.ground, 9, 'Ground', True, 0)
        tiles(3, 'OneWay', self.oneway, 14, 'OneWayPlatform', True, 0)
        tiles(4, 'Bricks', self.bricks, 9, 'DynamicTileMap', True, 1)
        tiles(5, 'SmallObstacles', self.obstacles, 9, 'SmallObstacleTileMap', True, 1)
        next_id = [1]

        def oid():
            next_id[0] += 1
            return next_id[0] - 1

        def px(x):
            return f'{round(x * TILE, 2):g}'

        def py(y):
            return f'{round((HEIGHT - y) * TILE, 2):g}'

        def point(kind, x, y, props=''):
            t = f' type="{kind}"' if kind else ''
            lines.append(f'  <object id="{oid()}"{t} x="{px(x)}" y="{py(y)}">')
            if props:
                lines.append(props)
            lines.append('   <point/>')
            lines.append('  </object>')

        def rect(kind, x, y, props=''):
            """A one-tile rectangle whose bottom-left is cell (x, y)."""
            close = '' if props else '/'
            lines.append(f'  <object id="{oid()}" type="{kind}" x="{px(x)}" y="{py(y + 1)}" width="64" '
                         f'height="64"{close}>')
            if props:
                lines.append(props)
                lines.append('  </object>')

        def properties(*items):
            body = ['   <properties>']
            for name, kind, value in items:
                t = f' type="{kind}"' if kind != 'string' else ''
                body.append(f'    <property name="{name}"{t} value="{value}"/>')
            body.append('   </properties>')
            return '\n'.join(body)

        lines.append(' <objectgroup id="6" name="Spawns">')
        point('PlayerStart', start_x, self.surface[start_x])
        lines.append(' </objectgroup>')
        lines.append(' <objectgroup id="7" name="DeadPositions">')
        for i, x in enumerate(sorted(self.checkpoints)):
            assert self.surface[x] is not None, f'checkpoint at {x} over a pit'
            point('' if i == 0 else 'Checkpoint', x, self.surface[x])
        lines.append(' </objectgroup>')
        lines.append(' <objectgroup id="8" name="Items">')
        point('LevelEnd', end_x, self.surface[end_x])
        lines.append(' </objectgroup>')
        lines.append(' <objectgroup id="9" name="Enemies">')
        for x, y, kind, right in self.enemies:
            items = [('enemyType', 'int', kind)] + ([('isGoingRight', 'bool', 'true')] if right else [])
            rect('Enemy', x, y, properties(*items))
        lines.append(' </objectgroup>')
        lines.append(' <objectgroup id="10" name="Coins">')
        lines.append('  <properties>')
        lines.append('   <property name="layer" type="int" value="11"/>')
        lines.append('   <property name="tag" value="Coin"/>')
        lines.append('  </properties>')
        for x, y in self.coins:
            point('Coin', x, y)
        lines.append(' </objectgroup>')
        lines.append(' <objectgroup id="11" name="Pickups">')
        for x, y in self.boxes:
            rect('SupriseBox', x, y)
        for x, y, count, direction in self.machines:
            rect('CoinMatic', x, y, properties(('spawnCount', 'int', count), ('coinDirection', 'int', direction)))
        lines.append(' </objectgroup>')
        lines.append('</map>')
        text = '\n'.join(lines) + '\n'
        text = text.replace('{NEXT}', str(next_id[0]))
        with open(path, 'w') as f:
            f.write(text)
        total = len(self.coins) + len(self.boxes) + sum(m[2] for m in self.machines)
        return total


def finish(lv, seed):
    """Safe ground to the right edge, the end arch at 226 and checkpoints every 35 units or less."""
    lv.run(240 - lv.x)
    def flat(c):
        """Safe to come back to: flat ground from a step behind to three ahead, no enemy just ahead."""
        ground = lv.surface[c - 1:c + 4]
        clear = all(not (c - 1 <= e[0] <= c + 4) for e in lv.enemies)
        return None not in ground and len(set(ground)) == 1 and clear

    # From the first at x 2, each the furthest flat column at most 36 units on.
    last = 2
    lv.checkpoint(last)
    while last < 212:
        last = max(c for c in range(last + 1, min(last + 36, 225) + 1) if flat(c))
        lv.checkpoint(last)
    lv.flowers(seed)
    return lv
