"""Act 1, spring: the levels after Level 1-1 in this act, each with its one idea (Level 1-1 is drawn by
hand in Tiled)."""

from level_maker import Level, finish  # noqa: F401


def level12():
    """Spring 2: the widening gaps. A safe trench teaches the jump, then pits grow from one tile to two,
    come closer together across stepping stones, hide a low stone in the middle of a wide one, and end in
    the long leap off a hill over a three-tile chasm. Each stretch of pits starts at a step up where the
    runner may stop and wait for the touch. Coins lie along the runs and arc over each pit the way a jump
    goes; rows high over the runs and the boxes are for the third star."""
    lv = Level('spring').run(20)
    lv.coin_row(13, 3, 4)

    def gap(w, run):
        x = lv.x
        lv.pit(w)
        lv.coin_arc(x - 1, lv.y, w + 2, rise=1.8)
        x = lv.x
        lv.run(run)
        lv.coin_row(x + 1, lv.y, run - 2)

    def step(rise, run):
        """A step up (or down) and a run on it: at a step up the runner stops until the touch comes."""
        lv.height(lv.y + rise)
        x = lv.x
        lv.run(run)
        lv.coin_row(x + 1, lv.y, run - 2)

    # Learn: a trench one tile deep; falling in costs only a jump out.
    x = lv.x
    lv.height(2).run(2).height(3).run(12)
    lv.coin_arc(x - 1, 3, 4, rise=1.6)
    lv.coin_row(x + 5, 3, 6)
    # Pits of one, then two, each pair from a step; a row hangs high over the long runs.
    for w in [1, 2]:
        step(1, 6)
        for run in [8, 9]:
            gap(w, run)
            lv.coin_row(lv.x - run // 2 - 1, lv.y + 3, 3)
        step(-1, 6)
    lv.box(lv.x - 4, lv.y + 3)
    # Stepping stones: pits of two between pillars of three, one after the other, from a step.
    step(1, 5)
    for _ in range(3):
        gap(2, 3)
    step(-1, 6)
    # The twist: a wide pit with a low stone in its middle to land on and jump out from.
    step(1, 5)
    x = lv.x
    lv.pit(6)
    lv.block(x + 2, 0, lv.y - 1, 2)
    lv.coin_arc(x - 1, lv.y, 4, rise=1.6)
    lv.coin_row(x + 2, lv.y - 1, 2)  # on the low stone
    lv.coin_arc(x + 3, lv.y - 1, 4, rise=2.0)
    step(0, 9)
    lv.box(lv.x - 5, lv.y + 3)
    step(-1, 6)
    # Two-tile pits in quick succession on short landings.
    step(1, 5)
    for run in [4, 4, 4, 8]:
        gap(2, run)
    step(-1, 6)
    # The finale: up a hill and the long leap over a three-tile chasm back down to the meadow.
    step(1, 4)
    x = lv.x
    lv.slope(2).run(5)
    lv.coin_row(x + 2, lv.y, 5)
    x = lv.x
    lv.pit(3)
    lv.coin_arc(x - 1, lv.y, 5, rise=1.6, dx=1.0)
    lv.coin_row(x, lv.y + 4, 2)  # the leap's top, for a full jump
    lv.height(3)
    x = lv.x
    lv.run(8)
    lv.coin_row(x + 1, 3, 6)
    return finish(lv, 12)


def level13():
    """Spring 3: the staircase. Single steps teach the climb, steps of two ask for a full jump, floating
    stones climb above the way for the coins up there, broken stairs put a gap of one tile and then two
    before each step, and the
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
    step(1, 8)
    step(1, 8, high=True)
    step(-2, 7)
    # Steps of two.
    step(2, 8, high=True)
    step(-1, 5)
    step(2, 7)
    step(-3, 7)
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
    # Broken stairs: a gap before each step, growing from one tile to two; a plain step up now and then,
    # where the runner may stop and wait for the touch.
    step(1, 5)
    for w, rise, n in [(1, 1, 5), (1, 1, 5), (0, 1, 4), (2, 0, 5), (2, 0, 5), (0, 1, 4), (2, 1, 5)]:
        x = lv.x
        lv.pit(w)
        if w:
            lv.coin_arc(x - 1, lv.y + 1, w + 2, rise=1.4)
        step(rise, n)
    x = lv.x
    step(-6, 8, high=True)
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
    for rise, n in [(1, 6), (-1, 6)]:
        step(rise, n)
    return finish(lv, 13)


def level14():
    """Spring 4: walkers. One comes along the meadow alone under a coin machine, then in pairs and threes
    on terraces a step up with gaps after them, and one past a ledge to climb; in the middle a walker paces a trench to jump or
    to stomp, and the level ends in the parade: five walkers in a row to cross on a chain of stomps. A
    stomp throws the runner up, and the coins over the walkers are only for those who land on them."""
    lv = Level('spring').run(26)
    lv.coin_row(14, 3, 4)
    lv.coin_row(21, 5, 3)  # a jump's top, off the line

    def group(run, walkers, pit=0):
        """Walkers on a terrace `run` long one step up, which the runner meets after a few tiles of meadow and
        may stop at to wait for the touch, and a pit (or a step) back down at its end."""
        lv.run(5)
        lv.coin_row(lv.x - 4, lv.y, 3)
        lv.height(lv.y + 1)
        x = lv.x
        lv.run(run)
        for dx in walkers:
            lv.walker(x + dx)
        lv.coin_row(x + walkers[0], lv.y + 3, len(walkers))  # the stomp's height
        lv.coin_row(x + 3, lv.y, max(1, walkers[0] - 3))
        lv.coin_row(x + walkers[-1] + 2, lv.y, max(1, run - walkers[-1] - 4))
        if pit:
            x = lv.x
            lv.pit(pit)
            lv.coin_arc(x - 1, lv.y, pit + 2, rise=1.8)
            lv.height(lv.y - 1)
        else:
            lv.height(lv.y - 1).run(4)
            lv.coin_row(lv.x - 4, lv.y, 3)

    # Learn: one walker at a time on a long meadow; a coin machine hangs over the first, for a jump.
    group(12, [7])
    lv.machine(lv.x - 9, 7, count=5, direction=2)
    group(12, [6], pit=2)
    # Pairs, then a three, each with a gap after it.
    group(12, [5, 7], pit=2)
    group(14, [5, 7, 9], pit=2)
    # A ledge to climb, and a walker past it.
    x = lv.x
    lv.height(5).run(6)
    lv.coin_row(x + 1, 5, 4)
    lv.height(3)
    lv.coin_row(lv.x + 1, 7, 3)  # a jump off the ledge's end
    group(8, [3])
    # The twist: a walker paces a trench one tile deep; jump it whole or stomp the walker in it.
    x = lv.x
    lv.height(2).run(6).height(3).run(10)
    lv.walker(x + 3)
    lv.coin_arc(x - 1, 3, 8, rise=2.0)
    lv.coin_row(x + 8, 3, 3)
    lv.box(x + 10, 6)
    group(12, [6], pit=2)
    lv.machine(lv.x - 13, 7, count=5, direction=2)
    group(14, [5, 8], pit=2)
    # The finale: the parade, and a jump's coins before it.
    lv.coin_row(lv.x + 3, 5, 3)
    group(22, [7, 9, 11, 13, 15])
    return finish(lv, 14)
