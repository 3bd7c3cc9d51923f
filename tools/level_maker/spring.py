"""Act 1, spring: the levels after Level 1-1 in this act, each with its one idea (Level 1-1 is drawn by
hand in Tiled)."""

from level_maker import Level, finish  # noqa: F401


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
