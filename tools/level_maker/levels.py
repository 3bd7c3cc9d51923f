#!/usr/bin/env python3
"""The levels after Level 1-1, each with its one idea. Writes content/levels/LevelNN.tmx; run from the
repository root: python3 tools/level_maker/levels.py [LevelNN ...]"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from level_maker import Level  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), '..', '..', 'content', 'levels')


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


def level12():
    """Spring 2: the widening gaps. A safe trench teaches the jump, then pits grow from two tiles to three,
    come closer together across stepping stones, hide a low stone in the middle of a wide one, and end in
    the long leap off a hill over a four-tile chasm. Coins arc over each pit the way a jump goes; rows
    high over the runs, the low stone's coins and the boxes are for the third star."""
    lv = Level('spring').run(20)
    lv.coin_row(13, 3, 4)

    def gap(w, run, y=3):
        x = lv.x
        lv.pit(w)
        lv.coin_arc(x - 1, y, w + 2, rise=1.8)
        lv.height(y).run(run)

    # Learn: a trench one tile deep; falling in costs only a jump out.
    x = lv.x
    lv.height(2).run(2).height(3).run(10)
    lv.coin_arc(x - 1, 3, 4, rise=1.6)
    lv.coin_row(x + 5, 3, 4)
    # Pits of two, then three; a row hangs high over each long run.
    for w, run in [(2, 12), (2, 10), (3, 12), (3, 10)]:
        gap(w, run)
        lv.coin_row(lv.x - run // 2 - 1, 6, 3)
    lv.box(lv.x - 4, 6)
    # Stepping stones: pits of two between pillars of two, one after the other.
    for _ in range(4):
        x = lv.x
        lv.pit(2)
        lv.coin_arc(x - 1, 3, 4, rise=1.6)
        lv.run(2)
    lv.run(8)
    lv.coin_row(lv.x - 7, 3, 4)
    # The twist: a wide pit with a low stone in its middle to land on and jump out from.
    x = lv.x
    lv.pit(7)
    lv.block(x + 3, 0, 2, 2)
    lv.coin_arc(x - 1, 3, 5, rise=1.6)
    lv.coin_row(x + 3, 2, 2)  # on the low stone
    lv.coin_arc(x + 4, 2, 5, rise=2.0)
    lv.run(12)
    lv.box(lv.x - 8, 6)
    lv.coin_row(lv.x - 5, 6, 3)
    # Three-tile pits in quick succession on short landings.
    for run in [6, 5, 5, 12]:
        gap(3, run)
    lv.coin_row(lv.x - 8, 6, 3)
    # The finale: up a hill and the long leap over a four-tile chasm back down to the meadow.
    x = lv.x
    lv.slope(2).run(5)
    lv.coin_row(x + 2, 5, 5)
    x = lv.x
    lv.pit(4)
    lv.coin_arc(x - 1, 5, 6, rise=1.6, dx=1.0)
    lv.coin_row(x + 1, 9, 2)  # the leap's top, for a full jump
    lv.height(3).run(10)
    lv.coin_row(lv.x - 9, 3, 4)
    return finish(lv, 12)


def level13():
    """Spring 3: the staircase. Single steps teach the climb, steps of two ask for a full jump, floating
    stones climb above the way for the coins up there, broken stairs put a gap before each step, and the
    last stairs rise to a lookout eight tiles up from which the ground drops away in one long fall with a
    line of coins down it. Coins lie on each step's edge; those on the stones and over the treads are for
    the third star."""
    lv = Level('spring').run(22)
    lv.coin_row(14, 3, 4)

    def step(rise, n, high=False):
        lv.height(lv.y + rise)
        x = lv.x
        lv.run(n)
        lv.coin_row(x + 1, lv.y, 2)
        if high:
            lv.coin_row(x + n - 4, lv.y + 3, 2)  # over the tread's far end: a jump

    # Learn: single steps on long treads, no pit anywhere; a missed jump only stops the runner.
    step(1, 10)
    step(1, 9, high=True)
    step(-2, 8)
    # Steps of two.
    step(2, 9, high=True)
    step(-1, 6)
    step(2, 8)
    step(-3, 8)
    # Floating stones climb over a long tread: a way up for the third star; falling off is safe.
    x = lv.x
    lv.run(26)
    for k, (dx, up) in enumerate([(3, 2), (8, 4), (13, 6)]):
        top = lv.y + up
        lv.block(x + dx, top - 1, top, 3)
        lv.coin_row(x + dx, top, 3)
    lv.box(x + 19, lv.y + 6)
    lv.coin_row(x + 1, lv.y, 3)
    lv.coin_row(x + 20, lv.y, 4)
    # Broken stairs: a gap before each step, growing from two tiles to three.
    for w, rise, n in [(2, 1, 7), (2, 1, 6), (2, 0, 5), (3, 0, 7), (2, 1, 7)]:
        x = lv.x
        lv.pit(w)
        lv.coin_arc(x - 1, lv.y + 1, w + 2, rise=1.4)
        step(rise, n)
    x = lv.x
    step(-3, 10, high=True)
    # The finale: the stairs to the lookout, eight tiles over the meadow, and the long fall.
    for gap, rise, n in [(0, 1, 5), (1, 2, 5), (0, 1, 4), (2, 1, 5), (0, 2, 4), (1, 1, 6)]:
        lv.pit(gap)
        step(rise, n)
    lv.coin_row(lv.x - 4, lv.y + 3, 3)  # the lookout's top
    top = lv.y
    x = lv.x
    lv.height(3).run(14)
    lv.coin_row(x, top - 1, 7, dx=0.8, dy=-1.0)
    lv.box(x + 10, 6)
    for rise, n in [(1, 8), (-1, 10)]:
        step(rise, n)
    return finish(lv, 13)


def level14():
    """Spring 4: walkers. One comes along the meadow alone under a coin machine, then in pairs and threes
    with gaps after them, and one past a ledge to climb; in the middle a walker paces a trench to jump or
    to stomp, and the level ends in the parade: five walkers in a row to cross on a chain of stomps. A
    stomp throws the runner up, and the coins over the walkers are only for those who land on them."""
    lv = Level('spring').run(30)
    lv.coin_row(14, 3, 4)
    lv.coin_row(21, 5, 3)  # a jump's top, off the line

    def group(run, walkers, pit=0):
        x = lv.x
        lv.run(run)
        for dx in walkers:
            lv.walker(x + dx)
        lv.coin_row(x + walkers[0], lv.y + 3, len(walkers))  # the stomp's height
        lv.coin_row(x + 1, lv.y, 5)
        lv.coin_row(x + walkers[-1] + 2, lv.y, run - walkers[-1] - 3)
        if pit:
            x = lv.x
            lv.pit(pit)
            lv.coin_arc(x - 1, lv.y, pit + 2, rise=1.8)

    # Learn: one walker at a time on a long meadow; a coin machine hangs over the first, for a jump.
    group(16, [10])
    lv.machine(lv.x - 10, 6, count=5, direction=2)
    group(16, [9], pit=2)
    # Pairs, then a three, each with a gap after it.
    group(16, [8, 10], pit=2)
    group(18, [8, 10, 12], pit=2)
    # A ledge to climb, and a walker past it.
    x = lv.x
    lv.height(5).run(8)
    lv.coin_row(x + 1, 5, 6)
    lv.height(3)
    lv.coin_row(lv.x + 1, 7, 3)  # a jump off the ledge's end
    group(12, [4])
    # The twist: a walker paces a trench one tile deep; jump it whole or stomp the walker in it.
    x = lv.x
    lv.height(2).run(6).height(3).run(12)
    lv.walker(x + 3)
    lv.coin_arc(x - 1, 3, 8, rise=2.0)
    lv.coin_row(x + 8, 3, 3)
    lv.box(x + 10, 6)
    group(16, [8], pit=2)
    lv.machine(lv.x - 14, 6, count=5, direction=2)
    group(18, [7, 10], pit=2)
    # The finale: the parade, and a jump's coins before it.
    lv.coin_row(lv.x + 3, 5, 3)
    group(26, [10, 12, 14, 16, 18])
    return finish(lv, 14)


def level21():
    """Summer 1: the plank bridges. Pits too wide for one jump, each with a one-way plank to land on: first
    over a hollow that a miss only runs through, then over deep pits with the planks getting shorter and
    higher, two planks in a row, a plank stair up to a high landing, and the long bridge at the end: four
    planks across one wide chasm. Coins lie along the planks; a second row above them waits for a jump
    from the plank."""
    lv = Level('summer').run(24)
    lv.coin_row(14, 3, 4)

    def bridge(w, planks, run, high=False):
        """A pit of w with planks (offset from the pit's start, height, width) and a run after it."""
        x = lv.x
        lv.pit(w)
        for dx, y, width in planks:
            lv.platform(x + dx, y, width)
            lv.coin_row(x + dx, y + 1, width)
            if high:
                lv.coin_row(x + dx + width // 2, y + 4, 1)  # over the plank: a jump from it
        x = lv.x
        lv.run(run)
        lv.coin_row(x + 2, lv.y, 3)

    # Learn: a long plank over a hollow; a miss only runs through it and up its far slope.
    x = lv.x
    lv.height(1).run(6).slope(2)
    lv.platform(x + 1, 4, 6)
    lv.coin_row(x + 1, 5, 6)
    lv.run(10)
    # Deep pits, the planks shorter and higher.
    bridge(6, [(2, 4, 3)], 8)
    bridge(6, [(2, 4, 3)], 8, high=True)
    bridge(7, [(2, 5, 3)], 8)
    lv.box(lv.x - 6, 6)
    # Two planks in a row.
    bridge(11, [(2, 4, 3), (7, 5, 2)], 8, high=True)
    # The twist: a plank stair up to a high landing, and down again off its end.
    x = lv.x
    lv.pit(10)
    lv.platform(x + 2, 4, 3)
    lv.platform(x + 6, 6, 3)
    lv.coin_row(x + 2, 5, 3)
    lv.coin_row(x + 6, 7, 3)
    lv.height(6).run(6)
    lv.coin_row(lv.x - 5, 6, 4)
    lv.coin_row(lv.x - 4, 9, 2)
    x = lv.x
    lv.pit(2)
    lv.height(3).run(10)
    lv.coin_row(x, 5, 3, dy=-0.7)
    lv.box(lv.x - 5, 6)
    bridge(8, [(3, 4, 2)], 8, high=True)
    bridge(7, [(3, 5, 2)], 8)
    # The finale: the long bridge, four planks across one wide chasm.
    x = lv.x
    lv.pit(21)
    for dx, y, width in [(2, 4, 3), (7, 5, 2), (12, 4, 2), (17, 5, 2)]:
        lv.platform(x + dx, y, width)
        lv.coin_row(x + dx, y + 1, width)
    lv.coin_row(x + 10, 9, 4)  # the bridge's high coins, for jumps off the planks
    lv.run(10)
    lv.coin_row(lv.x - 8, 3, 4)
    return finish(lv, 21)


def level22():
    """Summer 2: the hurdles. Small obstacles throw the runner higher than a plain jump: first on the open
    meadow, then at the edge of pits that grow, two hurdles close together, a hurdle before a ledge three
    tiles high that only the boosted jump reaches, and the hurdle ladder at the end, three hurdle jumps
    over three pits one after the other. The highest coins hang where only the hurdle jump goes."""
    lv = Level('summer').run(24)
    lv.coin_row(14, 3, 4)

    def hurdle_pit(w, run, high=False):
        lv.obstacle(lv.x - 2)
        x = lv.x
        lv.pit(w)
        lv.coin_arc(x - 1, 4, w + 2, rise=2.2)
        if high:
            lv.coin_row(x + w // 2 - 1, 8, 2)  # the hurdle jump's top
        x = lv.x
        lv.run(run)
        lv.coin_row(x + 2, lv.y, 3)

    # Learn: hurdles on the open meadow; the runner steps over one, and the jump after it goes higher.
    for run in [14, 14]:
        x = lv.x
        lv.run(run)
        lv.obstacle(x + 4)
        lv.coin_row(x + 1, 3, 3)
        lv.coin_row(x + 5, 3, 6)
        lv.coin_row(x + 9, 7, 2)  # only the boosted jump goes this high
    # Hurdles at the edge of growing pits.
    hurdle_pit(3, 11)
    hurdle_pit(4, 11, high=True)
    hurdle_pit(4, 7)
    hurdle_pit(4, 12)
    lv.box(lv.x - 6, 6)
    # The twist: a ledge three tiles up that only the hurdle's jump reaches, with coins along it; the
    # way on runs underneath.
    x = lv.x
    lv.run(18)
    lv.obstacle(x + 3)
    lv.block(x + 6, 5, 6, 8)
    lv.coin_row(x + 6, 6, 8)
    lv.coin_row(x + 4, 3, 2)
    lv.coin_row(x + 8, 3, 4)
    hurdle_pit(4, 12)
    # Two hurdles close together.
    x = lv.x
    lv.run(14)
    lv.obstacle(x + 3)
    lv.obstacle(x + 8)
    lv.coin_arc(x + 1, 4, 4, rise=2.2)
    lv.coin_arc(x + 6, 4, 4, rise=2.2)
    hurdle_pit(5, 12, high=True)
    # The finale: the hurdle ladder.
    for run, high in [(7, False), (7, True), (12, False)]:
        hurdle_pit(4, run, high)
    return finish(lv, 22)


def level23():
    """Summer 3: the brick roof. Long roofs of bricks low over the way with surprise boxes set deep in them,
    for a jump from below that breaks bricks on the way; between the roofs a gap, then steps left by a
    jump over a wide pit, walkers pacing under the later roofs, a bridge of bricks with a gap in it
    over a pit, and at the end the brick castle, a
    roof on a roof: a hurdle's jump lands on the lower one, where coins lie, and the upper one's boxes are
    hit from there. The boxes and the castle's coins are for the third star."""
    lv = Level('summer').run(26)
    lv.coin_row(14, 3, 4)

    def roof(run, bx, width, walker=None):
        x = lv.x
        lv.run(run)
        box = x + bx + width - 4  # deep under the roof: a jump to it starts well inside
        lv.brick_row(x + bx, 5, box - x - bx)
        lv.brick_row(box + 1, 5, x + bx + width - box - 1)
        lv.box(box, 5)  # set in the roof, for a jump from below
        # Under the roof, but for the box's place: a jump there hits the box.
        lv.coin_row(x + bx - 1, 3, box - x - bx - 1)
        if walker is not None:
            lv.walker(x + walker)

    def pit(w):
        x = lv.x
        lv.pit(w)
        lv.coin_arc(x - 1, 3, w + 2, rise=1.8)

    def step(down, spike=None, rise=2):
        """A rise onto a step, and a pit of `down` off its end to the way below."""
        lv.slope(rise)
        x = lv.x
        lv.run(6)
        lv.coin_row(x, lv.y, 4)
        if spike is not None:
            lv.spiky(x + spike)
            lv.coin_row(x + spike, lv.y + 3, 1)  # over the spiky
        x = lv.x
        lv.pit(down)
        lv.coin_arc(x - 1, lv.y, down + 2, rise=1.8)
        lv.height(3)

    # Learn: roofs over the open way, a first small gap between them.
    roof(18, 6, 11)
    pit(2)
    roof(16, 4, 11)
    # Steps between the roofs, each left by a jump over a wide pit; walkers under the roofs.
    step(3)
    roof(16, 4, 11, walker=10)
    step(3, spike=3)
    roof(16, 4, 11, walker=11)
    step(4)
    # The twist: a bridge of bricks over a pit with a gap in its middle, and coins over it.
    x = lv.x
    lv.run(3)
    x = lv.x
    lv.pit(9)
    lv.brick_row(x, 2, 3)
    lv.brick_row(x + 6, 2, 3)
    lv.coin_row(x, 3, 3)
    lv.coin_arc(x + 2, 3, 5, rise=1.8)
    lv.coin_row(x + 6, 3, 2)
    lv.spiky(x + 8, 3)  # on the far bricks: the jump lands short of it
    lv.coin_row(x + 8, 6, 1)
    lv.coin_row(x + 2, 7, 4)
    lv.run(6)
    step(3)
    roof(15, 4, 10, walker=11)
    step(3, rise=1)
    # The finale: the brick castle, a roof on a roof.
    x = lv.x
    lv.run(28)
    lv.obstacle(x + 4)
    lv.brick_row(x + 9, 5, 3)
    lv.box(x + 12, 5)
    lv.brick_row(x + 13, 5, 5)
    lv.box(x + 18, 5)
    lv.brick_row(x + 19, 5, 2)
    lv.brick_row(x + 12, 8, 2)
    lv.box(x + 14, 8)  # the castle's top, hit from its lower roof
    lv.box(x + 15, 8)
    lv.brick_row(x + 16, 8, 2)
    lv.coin_row(x + 10, 6, 10)  # on the lower roof
    lv.coin_row(x + 1, 3, 5)
    lv.coin_row(x + 9, 3, 3)
    lv.coin_row(x + 19, 3, 3)
    lv.walker(x + 16)
    return finish(lv, 23)


def level24():
    """Summer 4: the cliffs. Walls stand in the way: a low one to jump first, then hollows split by pits
    with a spiky enemy waiting where a careless jump comes down, a wall at a pit's far side, a first
    chimney of two walls climbed with wall jumps onto a ledge over the meadow, two more hollows with
    their spikies nearer the landing, and at the end the tall chimney, climbed jump by jump past the coins inside it. Coins follow the slopes and the jumps; those
    in and over the chimneys and over the spikes are for the third star."""
    lv = Level('summer').run(24)
    lv.coin_row(14, 3, 4)

    def chimney(height, ledge):
        """A wall hanging from two tiles over the ground and a wall standing in front of it, three tiles
        apart, with a ledge on the standing wall's top: climbed by wall jumps between the two."""
        x = lv.x
        g = lv.y
        lv.run(ledge + 11)
        lv.wall(x + 2, g + 2, g + height + 2, 2)
        lv.wall(x + 7, g, g + height, 2)
        lv.block(x + 9, g + height - 3, g + height, ledge)
        lv.coin_row(x + 5, g + 2, 2, dy=2.0)  # inside the chimney
        lv.coin_row(x + 5, g + height - 1, 2)
        lv.coin_row(x + 10, g + height, ledge - 2)
        lv.coin_row(x + ledge + 9, g, 2)

    # Learn: a low wall, jumped whole.
    x = lv.x
    lv.run(12)
    lv.wall(x + 5, 3, 4, 1)
    lv.coin_arc(x + 3, 4, 5, rise=2.0)
    # Hollows split by a pit, a spiky enemy waiting on the far side where a careless jump comes down.
    def hollow(w, spike):
        lv.run(3).slope(-2)
        lv.run(3)
        x = lv.x
        lv.pit(w)
        lv.coin_arc(x - 1, lv.y, w + 2, rise=1.8)
        x = lv.x
        lv.run(spike + 3)
        lv.spiky(x + spike)
        lv.coin_row(x, lv.y, spike)
        lv.coin_row(x + spike, lv.y + 3, 1)  # over the spiky
        lv.slope(2)
        x = lv.x
        lv.run(4)
        lv.coin_row(x, lv.y, 3)

    for w, spike in [(3, 3), (3, 3), (3, 2)]:
        hollow(w, spike)
    # A wall at a pit's far side: jumped from the edge.
    x = lv.x
    lv.pit(3)
    lv.coin_arc(x - 1, 4, 5, rise=2.0)
    lv.run(8)
    lv.wall(x + 4, 3, 5, 1)
    lv.coin_arc(x + 3, 4, 5, rise=2.0)
    # The first chimney, over the meadow: the runner waits at its wall for the jump in.
    chimney(7, 8)
    lv.run(2)
    lv.coin_row(lv.x - 4, 3, 3)
    # Two more hollows, their spikies close to the landing.
    hollow(3, 2)
    hollow(2, 2)
    # The finale: the tall chimney, and the long ledge off its top.
    chimney(8, 10)
    lv.run(4).slope(-2)
    lv.run(3)
    x = lv.x
    lv.pit(3)
    lv.coin_arc(x - 1, lv.y, 5, rise=1.8)
    x = lv.x
    lv.run(7)
    lv.spiky(x + 3)
    lv.coin_row(x, lv.y, 3)
    lv.slope(2)
    return finish(lv, 24)


def level31():
    """Autumn 1: walkers on the planks. Wide pits are crossed on one-way planks, and a walker paces each
    plank: land on it for the stomp and the coins above, or time the jump to land behind it. First a wide
    plank with nobody on it, then walkers on planks that narrow over wider pits, a pit with two planks
    whose walkers meet, and last the walker bridge: three planks climbing over one long pit."""
    lv = Level('autumn').run(24)
    lv.coin_row(14, 3, 4)

    def bridge(w, width, h, walker=True, right=False, high=True):
        x = lv.x
        lv.pit(w)
        plank = x + (w - width) // 2
        lv.platform(plank, h, width)
        lv.coin_row(plank, h + 1, width)
        if walker:
            lv.walker_at(plank + width // 2, h + 1, right=right)
        if high:
            lv.coin_row(plank + 1, h + 4, 2)  # the stomp's height
        return x

    def rest(n, coins=4):
        x = lv.x
        lv.run(n)
        lv.coin_row(x + 2, 3, coins)
        return x

    # Learn: a wide plank over a short pit, empty; then the first walker, on a wide plank.
    bridge(6, 4, 3, walker=False, high=False)
    rest(10)
    bridge(7, 5, 4, right=True)
    x = rest(12)
    lv.box(x + 7, 5)
    # The planks narrow and the pits widen; the walkers come from either side.
    for w, width, h, right, n in [(10, 3, 4, False, 8), (10, 3, 4, True, 8), (10, 2, 4, False, 7)]:
        bridge(w, width, h, right=right)
        rest(n)
    # The twist: one pit, two planks, and their walkers walk towards each other.
    x = lv.x
    lv.pit(13)
    lv.platform(x + 2, 4, 3).walker_at(x + 3, 5, right=True).coin_row(x + 2, 5, 3)
    lv.platform(x + 8, 5, 3).walker_at(x + 9, 6).coin_row(x + 8, 6, 3)
    lv.coin_row(x + 3, 9, 2).coin_row(x + 9, 10, 2)  # stomp, stomp
    x = rest(8)
    lv.box(x + 5, 5)
    bridge(10, 3, 4, right=True)
    rest(7)
    bridge(10, 2, 4)
    rest(8)
    # The finale: the walker bridge, three planks climbing over one long pit, a walker on each.
    x = lv.x
    lv.pit(23)
    for k, h in enumerate([4, 5, 6]):
        px = x + 2 + 7 * k
        lv.platform(px, h, 4).walker_at(px + 2, h + 1, right=k % 2 == 1).coin_row(px, h + 1, 4)
        lv.coin_row(px + 1, h + 4, 2)
    rest(12)
    return finish(lv, 31)


def level32():
    """Autumn 2: hurdles and spikes. A hurdle's boosted jump carries the runner over a pit onto a landing
    with a spiky enemy beyond: the jump has to come late enough to clear the pit and early enough to land
    and jump again. First a hurdle on plain ground, then pits that widen as the spikes come nearer, a
    hurdle up onto a high step, and last the spike run: two spikes side by side, then straight into the
    next hurdle. The coins arc over the pits and the spikes, where the jumps go."""
    lv = Level('autumn').run(24)
    lv.coin_row(14, 3, 4)

    def hurdle_pit(w, landing, spike=None, high=False):
        lv.obstacle(lv.x - 2)
        x = lv.x
        lv.pit(w)
        lv.coin_arc(x - 1, 4, w + 2, rise=2.2)
        if high:
            lv.coin_row(x + w // 2 - 1, 7, 2)  # the top of the hurdle jump
        x = lv.x
        lv.run(landing)
        lv.coin_row(x + 1, 3, 3)
        if spike:
            lv.spiky(x + spike)
            lv.coin_arc(x + spike - 1, 3, 3, rise=1.2)
        return x

    # Learn: a hurdle on plain ground, then one before a short pit with a long, empty landing.
    x = lv.x
    lv.run(12)
    lv.obstacle(x + 5)
    lv.coin_arc(x + 4, 4, 5, rise=2.5)
    hurdle_pit(3, 14)
    # The pits widen, the spikes come nearer the landing.
    hurdle_pit(4, 13, spike=9, high=True)
    hurdle_pit(4, 12, spike=8)
    hurdle_pit(4, 12, spike=8, high=True)
    # The twist: a hurdle jump up onto a high step, a spike on it, and down again.
    lv.obstacle(lv.x - 2)
    x = lv.x
    lv.pit(4)
    lv.coin_arc(x - 1, 5, 6, rise=2.4)
    lv.height(5)
    x = lv.x
    lv.run(10)
    lv.spiky(x + 6)
    lv.coin_arc(x + 5, 5, 3, rise=1.2)
    lv.coin_row(x + 1, 5, 2)
    lv.height(3)
    x = lv.x
    lv.run(12)
    lv.coin_row(x + 1, 3, 3)
    lv.box(x + 6, 5)
    hurdle_pit(4, 11, spike=7, high=True)
    hurdle_pit(5, 11, spike=7)
    hurdle_pit(5, 10, spike=6)
    # The finale: the spike run, two spikes side by side, then at once the next hurdle.
    x = hurdle_pit(4, 12)
    lv.spiky(x + 6).spiky(x + 7)
    lv.coin_arc(x + 5, 3, 4, rise=1.6)
    hurdle_pit(5, 12, spike=7, high=True)
    return finish(lv, 32)


def level33():
    """Autumn 3: the leaf stairs. Long drops are crossed by climbing planks that step up one by one and
    down again; each plank is a jump from the one before, and coins sit on every plank. The stairs grow
    along the level: from three wide planks to narrow ones further apart that climb higher, with spiky
    enemies on the short rests between; the last stair climbs to the treetops."""
    lv = Level('autumn').run(24)
    lv.coin_row(14, 3, 4)
    # Each stair: the planks' heights, their width, the step from one plank to the next, and whether a
    # spiky enemy waits on the rest after it. In the middle stairs a step down spans one tile more than a
    # step up (a jump down carries further), and a first plank at 4 stands three tiles out from the ground.
    stairs = [([4, 5, 4], 3, 4, False), ([4, 5, 6, 5], 2, 5, False), ([4, 5, 4, 5], 2, 5, True),
              ([4, 6, 7, 5], 2, 5, True), ([5, 4, 3, 2], 2, 5, False), ([4, 5, 6, 7, 8, 7], 2, 5, False)]
    rests = [10, 8, 8, 8, 8, 10]
    for i, (heights, width, step, spike) in enumerate(stairs):
        middle = 0 < i < len(stairs) - 1
        edge = 1 if i == 0 else 3 if middle and heights[0] == 4 else 2  # from the ground to the first plank
        out = 1 if i == 0 else 2  # from the last plank back to the ground
        offsets = [edge]
        for k in range(1, len(heights)):
            down = middle and heights[k] < heights[k - 1]
            offsets.append(offsets[-1] + step + (1 if down else 0))
        x = lv.x
        lv.pit(offsets[-1] + width + out)
        for k, h in enumerate(heights):
            lv.platform(x + offsets[k], h, width)
            lv.coin_row(x + offsets[k], h + 1, width)
        top = max(range(len(heights)), key=lambda k: heights[k])
        lv.coin_row(x + offsets[top], heights[top] + 4, 1)  # over the top plank
        x = lv.x
        lv.run(rests[i])
        lv.coin_row(x + 1, 3, 3)
        if spike:
            lv.spiky(x + 6)
            lv.coin_arc(x + 4, 3, 5, rise=2.0)
        elif i % 2 == 1:
            lv.box(x + 6, 5)
    return finish(lv, 33)


def level34():
    """Autumn 4: the chimneys. Walls two tiles apart rise out of the brick tunnels: the runner climbs them by
    jumping from one wall to the other and steps out onto a ledge. First a low chimney on safe ground, then
    tunnels with walkers and pits between, a chimney whose ledge is the only way over a wide pit, and last
    the tall chimney out of the longest tunnel, with coins up its shaft and on the roof beside it."""
    lv = Level('autumn').run(24)
    lv.coin_row(14, 3, 4)

    def tunnel(n, roof, walker=None, behind=0):
        x = lv.x
        lv.run(n)
        lv.brick_row(x + 3, 6, roof)
        lv.coin_row(x + 3, 3, roof)  # under the roof, on the way
        lv.coin_row(x + 4, 7, behind)  # on the roof: a jump breaks the bricks under them
        if walker is not None:
            lv.walker(x + walker)
        return x

    # Learn: one tunnel with nobody in it, then the first chimney, low and on plain ground.
    tunnel(16, 6, behind=2)
    x = lv.x
    lv.run(22)
    lv.chimney(x + 4, rise=4, ledge=6)
    lv.coin_row(x + 6, 5, 1).coin_row(x + 7, 7, 1)  # up the shaft
    lv.coin_row(x + 11, 7, 4)  # on the ledge
    # Tunnels with walkers, pits between.
    tunnel(18, 7, walker=11)
    lv.pit(3)
    lv.coin_arc(lv.x - 4, 3, 5, rise=1.8)
    # The twist: a chimney whose ledge is the only way over a wide pit.
    x = lv.x
    lv.run(12)
    lv.chimney(x + 3, rise=7, ledge=6)
    lv.coin_row(x + 5, 6, 1).coin_row(x + 6, 8, 1)
    lv.coin_row(x + 10, 10, 4)
    lv.pit(5)
    lv.coin_row(x + 15, 10, 4, dx=1.0, dy=-1.5)  # off the ledge, over the pit
    tunnel(18, 8, walker=12)
    lv.pit(4)
    lv.coin_arc(lv.x - 5, 3, 6, rise=1.8)
    # Two walkers in a tunnel, and a low chimney straight out of the next one.
    x = tunnel(20, 10)
    lv.walker(x + 7).walker(x + 11, right=True)
    lv.pit(3)
    lv.coin_arc(lv.x - 4, 3, 5, rise=1.8)
    x = tunnel(22, 7, walker=7)
    lv.chimney(x + 12, rise=4, ledge=5)
    lv.coin_row(x + 14, 5, 1).coin_row(x + 15, 7, 1)
    lv.coin_row(x + 18, 7, 4)
    lv.pit(3)
    lv.coin_arc(lv.x - 4, 3, 5, rise=1.8)
    # The finale: the tall chimney out of the longest tunnel.
    x = tunnel(34, 10, walker=9, behind=2)
    lv.chimney(x + 17, rise=8, ledge=10)
    lv.coin_row(x + 19, 6, 1).coin_row(x + 20, 9, 1).coin_row(x + 19, 11, 1)
    lv.coin_row(x + 24, 11, 6)
    return finish(lv, 34)


def level41():
    """Winter 1: the ice bridges. Pits too wide for one jump with short planks in them, and a spiky enemy
    waiting a few steps past every landing: plank, landing and spike come one after the other. First one
    wide plank and an empty landing, then narrower planks and nearer spikes, a plank with a spike standing
    on it, pits that need two planks, and last the long bridge of three planks."""
    lv = Level('winter').run(24)
    lv.coin_row(14, 3, 4)

    def bridge(w, planks, spike=None, landing=12, high=True):
        x = lv.x
        lv.pit(w)
        for off, h, width in planks:
            lv.platform(x + off, h, width)
            lv.coin_row(x + off, h + 1, width)
        if high:
            off, h, width = planks[-1]
            lv.coin_row(x + off, h + 4, 2)  # a full jump from the plank
        x = lv.x
        lv.run(landing)
        lv.coin_row(x + 1, 3, 3)
        if spike:
            lv.spiky(x + spike)
            lv.coin_arc(x + spike - 1, 3, 3, rise=1.2)
        return x

    # Learn: one wide plank and an empty landing.
    bridge(7, [(2, 4, 4)], high=False)
    # The planks narrow and the spikes come nearer the landing.
    bridge(10, [(3, 4, 3)], spike=4, landing=10)
    x = bridge(9, [(3, 5, 2)], spike=3, landing=9)
    lv.box(x + 7, 5)
    bridge(9, [(3, 5, 2)], spike=3, landing=9)
    # The twist: a spike stands on the plank itself.
    x = lv.x
    lv.pit(12)
    lv.platform(x + 2, 5, 8).spiky(x + 5, 6)
    lv.coin_row(x + 2, 6, 2).coin_arc(x + 4, 6, 3, rise=1.2).coin_row(x + 7, 6, 3)
    x = lv.x
    lv.run(12)
    lv.coin_row(x + 1, 3, 3)
    lv.box(x + 7, 5)
    # Two planks in one pit.
    bridge(15, [(3, 5, 2), (9, 4, 2)], spike=3, landing=9)
    bridge(15, [(3, 5, 2), (9, 4, 2)], spike=3, landing=9)
    # The finale: the long bridge, three small planks over one pit, a spike past the landing.
    bridge(21, [(3, 5, 2), (9, 5, 2), (15, 4, 2)], spike=3)
    return finish(lv, 41)


def level42():
    """Winter 2: the stampede. Walkers come across the snow between hurdles and pits: stomp one and the
    bounce carries the runner over the next, miss and the hurdle jump has to do. First one walker and a
    hurdle on plain ground, then pairs and threes before wider pits, a herd on a ledge above the way, and
    last the stampede: five walkers in a row, then the hurdle and the widest pit."""
    lv = Level('winter').run(28)
    lv.coin_row(14, 3, 4)

    def herd(n, walkers, spacing=2, pit=4, first=5, stomp=False):
        x = lv.x
        lv.run(n)
        for k in range(walkers):
            lv.walker(x + first + spacing * k, right=k % 2 == 1)
        lv.coin_row(x + 1, 3, 3)
        if stomp:
            lv.coin_row(x + first, 6, walkers, dx=spacing)  # a stomp's height
        lv.obstacle(x + n - 3)
        if pit:
            lv.pit(pit)
            lv.coin_arc(lv.x - pit - 1, 4, pit + 2, rise=2.2)
        return x

    # Learn: one walker, then a hurdle, on plain ground.
    herd(16, 1, pit=0, stomp=True)
    herd(16, 2, pit=4)
    herd(16, 3, pit=4)
    x = herd(17, 2, spacing=4, pit=4)
    lv.box(x + 10, 5)
    # The twist: the herd walks on a ledge above the way; the runner goes under or over it.
    x = lv.x
    lv.run(18)
    lv.block(x + 4, 5, 6, 8)
    for k in range(3):
        lv.walker_at(x + 5 + 3 * k, 6, right=k % 2 == 0)
    lv.coin_row(x + 5, 3, 6)  # under the ledge
    lv.coin_row(x + 5, 8, 3, dx=3)  # a stomp on the ledge
    lv.obstacle(x + 15)
    lv.pit(5)
    lv.coin_arc(lv.x - 6, 4, 6, rise=2.2)
    herd(16, 3, pit=4)
    x = herd(18, 4, spacing=3, pit=4)
    lv.box(x + 8, 5)
    # The finale: the stampede, five walkers in a row, then the hurdle and the widest pit.
    x = herd(22, 5, pit=5, first=6, stomp=True)
    lv.coin_row(x + 7, 8, 3, dx=2)  # stomp after stomp
    return finish(lv, 42)


def level43():
    """Winter 3: the frozen hills. Slopes up to snow ridges with planks between them over deep gaps, and
    spiky enemies at the foot of every climb: the jumps come off slopes, at angles of their own. First a
    bare hill, then ridges with gaps that widen, spikes waiting on the far ridges where the jumps come
    down, a hollow with a spike at its bottom, and last the high ridge: two slopes up and one long jump
    off the top."""
    lv = Level('winter').run(24)
    lv.coin_row(14, 3, 4)

    def hill(spike=True, gap=6, plank=2, ridge=5, guard=False, foot=3):
        x = lv.x
        lv.run(6)
        if spike:
            lv.spiky(x + foot)
            lv.coin_arc(x + foot - 1, 3, 3, rise=1.2)
        else:
            lv.coin_row(x + 1, 3, 3)
        lv.slope(2)
        x = lv.x
        lv.run(ridge)
        lv.coin_row(x, lv.y, ridge - 1)
        if gap:
            x = lv.x
            lv.pit(gap)
            if plank:
                lv.platform(x + (gap - plank) // 2, lv.y + 1, plank)
                lv.coin_row(x + (gap - plank) // 2, lv.y + 2, plank)
            lv.coin_row(x + gap // 2 - 1, lv.y + 5, 2)  # a full jump over the gap
        x = lv.x
        if guard:
            lv.run(6)
            lv.spiky(x + 3)  # where the jump over the gap comes down
            lv.coin_arc(x + 2, lv.y, 3, rise=1.2)
        else:
            lv.run(3)
        lv.slope(-2)
        x = lv.x
        lv.run(3)
        lv.coin_row(x, lv.y, 2)

    # Learn: a bare hill, then one with a spike at its foot and a gap with a wide plank.
    hill(spike=False, gap=0)
    hill(gap=5, plank=3)
    hill(gap=6, guard=True)
    hill(gap=7, plank=3, guard=True)
    # The twist: a hollow between two ridges, a spike at its bottom.
    lv.run(3).slope(2)
    x = lv.x
    lv.run(3)
    lv.coin_row(x, lv.y, 3)
    lv.slope(-2)
    x = lv.x
    lv.run(5)
    lv.spiky(x + 2)
    lv.coin_arc(x + 1, 3, 3, rise=1.4)
    lv.slope(2)
    x = lv.x
    lv.run(3)
    lv.coin_row(x, lv.y, 3)
    lv.slope(-2)
    lv.run(4)
    hill(gap=7, plank=3, guard=True)
    # The finale: the high ridge, two slopes up and one long jump off the top over a deep gap.
    x = lv.x
    lv.run(6)
    lv.spiky(x + 3)
    lv.coin_arc(x + 2, 3, 3, rise=1.2)
    lv.slope(2)
    lv.run(3)
    lv.slope(2)
    x = lv.x
    lv.run(4)
    lv.coin_row(x, lv.y, 3)
    x = lv.x
    lv.height(3).pit(8)
    lv.platform(x + 4, 5, 2)
    lv.coin_row(x, 9, 4, dx=1.0, dy=-1.0)  # down the long jump
    lv.coin_row(x + 4, 6, 2)
    return finish(lv, 43)


def level44():
    """Winter 4: the last run. Every idea once more, closer together: a brick roof with a walker under it,
    a plank over a gap, a hurdle before a wide pit and a spiky enemy past the landing, the hills and a
    walker on a plank, and then the chimneys: one up to a ledge that is the only way over a pit, and last
    two chimneys one on top of the other, the highest climb of the game, and the long drop to the end."""
    lv = Level('winter').run(24)
    lv.coin_row(14, 3, 4)
    # The roof and its walker, the plank, the hurdle, the spike.
    x = lv.x
    lv.run(14)
    lv.brick_row(x + 3, 6, 5)
    lv.coin_row(x + 5, 7, 2)
    lv.walker(x + 8)
    lv.coin_row(x + 1, 3, 3)
    x = lv.x
    lv.pit(7)
    lv.platform(x + 2, 4, 3)
    lv.coin_row(x + 2, 5, 3)
    x = lv.x
    lv.run(10)
    lv.coin_row(x + 1, 3, 3)
    lv.obstacle(x + 8)
    x = lv.x
    lv.pit(4)
    lv.coin_arc(x - 1, 4, 6, rise=2.2)
    x = lv.x
    lv.run(9)
    lv.spiky(x + 5)
    lv.coin_arc(x + 4, 3, 3, rise=1.2)
    # The hills, and a walker on a plank over the gap between them.
    lv.slope(2)
    x = lv.x
    lv.run(4)
    lv.coin_row(x, lv.y, 3)
    x = lv.x
    lv.pit(8)
    lv.platform(x + 2, lv.y, 4).walker_at(x + 4, lv.y + 1)
    lv.coin_row(x + 2, lv.y + 1, 4).coin_row(x + 3, lv.y + 4, 2)
    lv.run(3).slope(-2)
    x = lv.x
    lv.run(12)
    lv.coin_row(x + 1, 3, 3)
    lv.spiky(x + 7)
    lv.coin_arc(x + 6, 3, 3, rise=1.2)
    # A leaf stair, and a spike on its rest.
    x = lv.x
    lv.pit(16)
    for k, h in enumerate([4, 5, 4]):
        lv.platform(x + 2 + 5 * k, h, 2)
        lv.coin_row(x + 2 + 5 * k, h + 1, 2)
    lv.coin_row(x + 7, 9, 1)
    x = lv.x
    lv.run(10)
    lv.coin_row(x + 1, 3, 2)
    lv.spiky(x + 4)
    lv.coin_arc(x + 3, 3, 3, rise=1.2)
    # The stampede: three walkers, a hurdle and a pit.
    x = lv.x
    lv.run(16)
    for k in range(3):
        lv.walker(x + 4 + 2 * k, right=k % 2 == 1)
    lv.coin_row(x + 4, 6, 3, dx=2)
    lv.obstacle(x + 13)
    lv.pit(4)
    lv.coin_arc(lv.x - 5, 4, 6, rise=2.2)
    # The first chimney: its ledge is the only way over the pit.
    x = lv.x
    lv.run(12)
    lv.chimney(x + 3, rise=6, ledge=5)
    lv.coin_row(x + 5, 6, 1).coin_row(x + 6, 8, 1)
    lv.coin_row(x + 9, 9, 4)
    lv.pit(6)
    lv.coin_row(x + 14, 9, 4, dx=1.0, dy=-1.0)  # off the ledge, over the pit
    x = lv.x
    lv.run(12)
    lv.coin_row(x + 1, 3, 3)
    lv.walker(x + 4)
    lv.coin_row(x + 4, 6, 1)
    # The finale: two chimneys one on top of the other, then the long drop to the end.
    x = lv.x
    lv.run(30)
    lv.chimney(x + 2, rise=6, ledge=0)
    g = lv.surface[x]
    lv.block(x + 8, g + 3, g + 6, 4)
    lv.wall(x + 8, g + 8, g + 14, 2)  # the upper chimney stands on the first's ledge
    lv.wall(x + 12, g + 6, g + 12, 2)
    lv.block(x + 14, g + 9, g + 12, 8)
    lv.coin_row(x + 4, 6, 1).coin_row(x + 5, 8, 1)
    lv.coin_row(x + 10, 11, 1).coin_row(x + 11, 13, 1)
    lv.coin_row(x + 15, g + 12, 6)
    lv.coin_row(x + 22, g + 10, 5, dx=1.0, dy=-1.5)  # down the long drop
    return finish(lv, 44)


LEVELS = {'Level41': level41, 'Level42': level42, 'Level43': level43, 'Level44': level44, 'Level31': level31, 'Level32': level32, 'Level33': level33, 'Level34': level34, 'Level12': level12, 'Level13': level13, 'Level14': level14, 'Level21': level21, 'Level22': level22,
          'Level23': level23, 'Level24': level24}

if __name__ == '__main__':
    names = sys.argv[1:] or list(LEVELS)
    for name in names:
        total = LEVELS[name]().write(os.path.join(OUT, name + '.tmx'))
        print(f'{name}: {total} coins in all')
