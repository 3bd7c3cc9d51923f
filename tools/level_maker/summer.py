"""Act 2, summer: its four levels, each with its one idea."""

from level_maker import Level, finish  # noqa: F401


def level21():
    """Summer 1: the plank bridges. Pits too wide for one jump, each with one-way planks to land on: first a
    long plank over a hollow that a miss only runs through, then deep pits with a plank each, low and then
    higher, and a step up after each bridge; two planks in a row; the twist, a plank stair up to a high
    landing and down again off its end; bridges one after the other with no step between them, one with a
    high plank three tiles out; and the long bridge at the end, four planks across one wide chasm. Coins lie
    on the planks and along the runs; the rows high over the planks and the boxes are for the third star."""
    lv = Level('summer').run(24)
    lv.coin_row(14, 3, 4)

    def bridge(w, planks, run, down=0):
        """A pit of w with one-way planks (offset, height over the ground before the pit, width), the ground
        after it `down` lower, and a run on it."""
        x, g = lv.x, lv.y
        lv.pit(w)
        for dx, h, width in planks:
            lv.platform(x + dx, g + h - 1, width)
            lv.coin_row(x + dx, g + h, width)
        x = lv.x
        lv.height(g - down).run(run)
        lv.coin_row(x + 1, lv.y, run - 2)

    def step_up(run):
        """A step a tile up and a run on it."""
        x = lv.x
        lv.height(lv.y + 1).run(run)
        lv.coin_row(x + 1, lv.y, run - 2)

    # Learn: a long plank over a hollow; a miss only runs through it and up its far slope.
    x = lv.x
    lv.height(1).run(6).slope(2)
    lv.platform(x + 1, 4, 6)
    lv.coin_row(x + 1, 5, 6)
    lv.run(8)
    lv.coin_row(lv.x - 6, 3, 4)
    # Deep pits, each with a plank: the planks shorter and higher, a step up after each bridge.
    bridge(6, [(2, 1, 3)], 5)
    step_up(6)
    lv.box(lv.x - 3, lv.y + 4)
    bridge(7, [(2, 1, 2)], 5, down=1)
    step_up(5)
    bridge(7, [(2, 2, 2)], 5, down=1)
    lv.coin_row(lv.x - 10, lv.y + 5, 2)  # over the plank: a jump from it
    step_up(5)
    # Two planks in a row.
    bridge(11, [(2, 1, 2), (7, 2, 2)], 5, down=1)
    lv.coin_row(lv.x - 11, lv.y + 6, 2)
    step_up(6)
    lv.box(lv.x - 3, lv.y + 4)
    # The twist: a plank stair up to a high landing, and down again off its end.
    x, g = lv.x, lv.y
    lv.pit(10)
    lv.platform(x + 2, g, 2)
    lv.platform(x + 6, g + 1, 2)
    lv.coin_row(x + 2, g + 1, 2)
    lv.coin_row(x + 6, g + 2, 2)
    lv.height(g + 2).run(6)
    lv.coin_row(lv.x - 5, lv.y, 4)
    lv.coin_row(lv.x - 4, lv.y + 3, 2)
    x = lv.x
    lv.pit(2)
    lv.height(3).run(6)
    lv.coin_row(x, 5, 3, dy=-0.7)
    # Bridges one after the other with no step between them to wait at.
    bridge(7, [(2, 1, 2)], 6)
    bridge(11, [(3, 2, 2), (7, 1, 2)], 6)
    bridge(7, [(2, 2, 2)], 6, down=1)
    step_up(6)
    lv.box(lv.x - 3, lv.y + 4)
    # The finale: the long bridge, four planks across one wide chasm.
    bridge(22, [(2, 1, 2), (7, 2, 2), (12, 2, 2), (17, 1, 2)], 10, down=1)
    lv.coin_row(lv.x - 22, lv.y + 7, 4)  # the bridge's high coins, for jumps off the planks
    return finish(lv, 21)


def level22():
    """Summer 2: the hurdles. A small obstacle makes the runner's next jump higher and a little longer than a
    plain one: first on the open meadow, then at the edge of pits of three, one after the other; the twist,
    a mesa three tiles high across a gap that only the hurdle's jump reaches, walked off at its far end; two
    hurdle pits close together and a second mesa; and the hurdle ladder at the end, hurdle jumps over pits
    onto terraces one tile higher each. The highest coins hang where only the hurdle jump goes."""
    lv = Level('summer').run(24)
    lv.coin_row(14, 3, 4)

    def hurdle_pit(w, run, high=False):
        """A hurdle two tiles before a pit of w, and a run after it."""
        lv.obstacle(lv.x - 2)
        x = lv.x
        lv.pit(w)
        lv.coin_arc(x - 1, lv.y + 1, w + 2, rise=2.5)
        if high:
            lv.coin_row(x + w // 2, lv.y + 4.5, 1)  # the hurdle jump's top
        x = lv.x
        lv.run(run)
        lv.coin_row(x + 1, lv.y, run - 2)

    def mesa(w, top):
        """A hurdle two tiles before a pit of w and a mesa three tiles higher than the way, `top` long,
        dropped off at its far end back to the way, where a run of five follows."""
        g = lv.y
        lv.obstacle(lv.x - 2)
        x = lv.x
        lv.pit(w)
        lv.height(g + 3).run(top)
        lv.coin_row(x, g + 3.5, w)  # over the gap, where the hurdle's jump rises past the mesa's edge
        lv.coin_row(x + w, g + 3, top)
        x = lv.x
        lv.height(g).run(5)
        lv.coin_row(x, g + 1, 3, dy=-0.5)

    # Learn: hurdles on the open meadow; the runner steps over one, and the jump after it goes higher.
    for run in [14, 12]:
        x = lv.x
        lv.run(run)
        lv.obstacle(x + 4)
        lv.coin_row(x + 1, 3, 3)
        lv.coin_row(x + 5, 3, 6)
        lv.coin_row(x + 8, 7, 2)  # only the boosted jump goes this high
    # Hurdles at the edge of pits.
    hurdle_pit(3, 6)
    hurdle_pit(3, 6, high=True)
    hurdle_pit(3, 6)
    lv.box(lv.x - 3, lv.y + 4)
    hurdle_pit(3, 6, high=True)
    hurdle_pit(3, 6)
    hurdle_pit(3, 6, high=True)
    # The twist: a mesa three tiles high over a pit, which only the hurdle's jump reaches; coins along its
    # top, and a drop off its far end.
    mesa(1, 6)
    hurdle_pit(3, 8)
    hurdle_pit(3, 8, high=True)
    # Two hurdles close together: one at a pit's edge, the next just after the landing.
    hurdle_pit(3, 5)
    hurdle_pit(3, 6, high=True)
    mesa(1, 5)
    hurdle_pit(3, 6)
    # The finale: the hurdle ladder, three hurdle jumps over pits up onto ever higher terraces.
    for w, run in [(2, 6), (3, 6), (3, 6)]:
        lv.obstacle(lv.x - 2)
        x = lv.x
        lv.pit(w)
        lv.coin_arc(x - 1, lv.y + 1, w + 2, rise=2.5)
        lv.height(lv.y + 1).run(run)
        lv.coin_row(lv.x - run + 1, lv.y, run - 2)
    x = lv.x
    lv.pit(2)
    lv.height(3).run(10)
    lv.coin_row(x, 7, 4, dy=-0.8)
    return finish(lv, 22)


def level23():
    """Summer 3: the brick roof. Roofs of bricks low over the way with a surprise box set deep in each, for a
    jump from below; between the roofs pits and steps, each step left by a jump over a pit to the way a
    tile lower, walkers pacing under the later roofs; the twist, a bridge of bricks over a pit with a gap in
    its middle and its far half a tile higher; and at the end the brick castle over a chasm, a roof on a
    roof: a hurdle's jump lands on the lower roof, the only way across, where coins lie, and the upper
    one's boxes are struck from there. The boxes are for the third star."""
    lv = Level('summer').run(26)
    lv.coin_row(14, 3, 4)

    def roof(run, bx, width, walker=None):
        """A run with a roof of bricks two tiles over it from bx on, a surprise box set deep in the roof."""
        x = lv.x
        lv.run(run)
        box = x + bx + width - 4  # deep under the roof: a jump to it starts well inside
        lv.brick_row(x + bx, lv.y + 2, box - x - bx)
        lv.brick_row(box + 1, lv.y + 2, x + bx + width - box - 1)
        lv.box(box, lv.y + 2)
        lv.coin_row(x + bx - 1, lv.y, box - x - bx - 1)
        if walker is not None:
            lv.walker(x + walker)

    def pit(w, run):
        x = lv.x
        lv.pit(w)
        lv.coin_row(x + 1, lv.y + 2.5, w - 1)  # the top of every full jump across
        x = lv.x
        lv.run(run)
        lv.coin_row(x + 1, lv.y, run - 2)

    def step(w=2, spike=None):
        """A step up, a pit of w off its end to the way a tile lower and a run of five."""
        x = lv.x
        lv.height(lv.y + 1).run(5)
        lv.coin_row(x, lv.y, 4)
        x = lv.x
        lv.pit(w)
        lv.coin_row(x + 1, lv.y + 2.5, w - 1)  # the top of every full jump across
        x = lv.x
        lv.height(lv.y - 1).run(5)
        lv.coin_row(x + 1, lv.y, 3)
        if spike is not None:
            lv.spiky(x + spike)  # beyond every landing from the pit

    # Learn: roofs over the open way, a small gap between them.
    roof(14, 3, 8)
    pit(3, 5)
    roof(13, 1, 7)
    # Steps after the roofs, each left by a jump over a pit; walkers under the roofs.
    step(3)
    roof(13, 1, 7, walker=7)
    step(3)
    roof(13, 1, 7, walker=7)
    step()
    pit(3, 5)
    # The twist: a bridge of bricks over a pit with a gap in its middle, and coins over it.
    x = lv.x
    lv.pit(9)
    lv.brick_row(x, lv.y - 1, 3)
    lv.brick_row(x + 6, lv.y, 3)
    lv.coin_row(x, lv.y, 3)
    lv.coin_row(x + 4, lv.y + 3, 2)  # the top of every full jump across the gap
    lv.coin_row(x + 6, lv.y + 1, 3)
    lv.coin_row(x + 2, lv.y + 4, 4)
    lv.run(6)
    lv.spiky(x + 11)  # past the far bricks, where no jump off the gap comes down
    lv.coin_row(x + 13, lv.y, 2)
    step(spike=4)
    roof(13, 1, 7, walker=7)
    step(3)
    # The finale: the brick castle over a chasm, a roof on a roof. The hurdle's jump lands on the lower
    # roof, the only way across; the upper roof's boxes are struck from it.
    x = lv.x
    lv.run(7)
    lv.obstacle(x + 3)
    lv.coin_row(x + 1, lv.y, 2)
    x = lv.x
    lv.pit(13)
    lv.brick_row(x + 2, lv.y + 2, 11)
    lv.coin_row(x + 2, lv.y + 3, 10)  # on the lower roof
    lv.brick_row(x + 4, lv.y + 5, 2)
    lv.box(x + 6, lv.y + 5)  # the castle's top, hit from its lower roof
    lv.box(x + 7, lv.y + 5)
    lv.brick_row(x + 8, lv.y + 5, 2)
    lv.walker_at(x + 10, lv.y + 3)
    x = lv.x
    lv.run(8)
    lv.coin_row(x + 2, lv.y, 4)
    return finish(lv, 23)


def level24():
    """Summer 4: the cliffs. Walls stand in the way: a low one to jump first, then hollows split by a pit to a
    higher far side with a spiky enemy waiting past the landing, where a careless second jump comes down; a
    cliff just past a pit's far side; a first chimney of two walls climbed with wall jumps onto a ledge over
    the meadow; a hollow, a ledge left by a jump over a wide pit and another hollow; and at the end the tall
    chimney, its long ledge ending in a leap over a chasm back down to the meadow. Coins follow the way and
    the jumps; those over the spikies are for the third star."""
    lv = Level('summer').run(24)
    lv.coin_row(14, 3, 4)

    def chimney(rise, ledge, leap=0):
        """Two walls two tiles apart, climbed with wall jumps, and a ledge `ledge` long off the top of the
        standing one; the way runs on below the ledge's end. The hanging wall comes down to a tile over the
        way, so the runner reaches the standing wall before any jump can start: every climb begins at the
        same place."""
        x, g = lv.x, lv.y
        lv.run(ledge + 8)
        if leap:
            # The ledge ends over a chasm: the way on is a leap off its end.
            lv.pit(leap)
            lv.coin_row(lv.x - leap + 1, g + rise - 1, 2, dy=-1.5)
        lv.run(2)
        lv.wall(x + 2, g + 1, g + rise + 2, 2)
        lv.wall(x + 6, g, g + rise, 2)
        lv.block(x + 8, g + rise - 3, g + rise, ledge)
        lv.coin_row(x + 5, g + 2, 1)  # up the standing wall: the first jump of the climb passes it
        lv.coin_row(x + 5, g + rise, 1)  # over the standing wall's top: the climb's last jump
        lv.coin_row(x + 9, g + rise, ledge - 2)
        lv.coin_row(x + ledge + 9, g, 1)

    def hollow(w, spike, rise=0):
        """Down into a hollow, a pit of w across it to a far side `rise` higher, a spiky `spike` tiles past
        the pit's far edge, and up."""
        x = lv.x
        lv.run(3).slope(-2)
        lv.coin_row(x, lv.y + 2, 3)
        lv.run(3)
        lv.coin_row(lv.x - 3, lv.y, 2)
        x = lv.x
        lv.pit(w)
        lv.coin_row(x + 1, lv.y + 2.5, w - 1)  # the top of every full jump across
        x = lv.x
        lv.height(lv.y + rise).run(spike + 3)
        lv.spiky(x + spike)
        lv.coin_row(x, lv.y, spike - 1)
        lv.coin_row(x + spike, lv.y + 3, 1)  # over the spiky
        lv.slope(2 - rise)
        x = lv.x
        lv.run(4)
        lv.coin_row(x, lv.y, 3)

    # Learn: a low wall, jumped whole.
    x = lv.x
    lv.run(12)
    lv.wall(x + 5, 3, 4, 1)
    lv.coin_row(x + 1, 3, 3)
    lv.coin_row(x + 5, 5, 1)
    lv.coin_row(x + 8, 3, 3)
    # Hollows split by a pit, a spiky enemy waiting on the far side where a careless jump comes down.
    hollow(3, 5, rise=1)
    hollow(3, 5, rise=1)
    # A cliff just past a pit's far side: the runner lands, runs to its foot and climbs it with a full jump.
    x = lv.x
    lv.pit(3)
    lv.coin_row(x + 1, 5.5, 2)
    lv.run(9)
    lv.wall(x + 5, 3, 6, 1)
    lv.coin_row(x + 3, 3, 2)
    lv.coin_row(x + 5, 7, 1)
    lv.coin_row(x + 6, 3, 3)
    # The first chimney, over the meadow: the runner waits at its wall for the jump in.
    chimney(6, 8)
    lv.run(2)
    # A hollow, a ledge left by a jump over a wide pit, and another hollow.
    hollow(3, 5, rise=1)
    x = lv.x
    lv.height(lv.y + 1).run(5)
    lv.coin_row(x, lv.y, 4)
    x = lv.x
    lv.pit(3)
    lv.coin_row(x + 1, lv.y + 2.5, 2)
    x = lv.x
    lv.height(lv.y - 1).run(5)
    lv.coin_row(x + 1, lv.y, 3)
    hollow(3, 5, rise=1)
    # The finale: the tall chimney, and the long ledge off its top.
    chimney(7, 8, leap=4)
    lv.run(1)
    hollow(3, 4, rise=1)
    return finish(lv, 24)
