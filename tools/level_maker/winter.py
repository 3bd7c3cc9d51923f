"""Act 4, winter: its four levels, each with its one idea."""

from level_maker import Level, finish  # noqa: F401


def level41():
    """Winter 1: the ice bridges. Pits too wide for one jump with short planks in them, and a spiky enemy
    waiting a few steps past the landings: plank, landing and spike come one after the other. The jump onto
    a plank is easy; the leap off its far end is the one to time. First one wide plank and an empty
    landing, then planks further out and a spike near the landing, high planks whose leaps carry down onto
    lower ground with a step back up after, spikes on the planks themselves, pits that need two planks,
    and last the long bridge of three."""
    lv = Level('winter').run(24)
    lv.coin_row(14, 3, 4)

    def bridge(planks, out=3, landing=5, spike=None, down=False):
        """A pit with planks in it, each (gap before it, height over the ground, width), `out` tiles from the
        last plank to the landing, then `landing` tiles of ground with a spike `spike` tiles past its edge.
        A landing one tile `down` ends in a step back up, and five tiles on to the next pit."""
        x = lv.x
        for gap, dy, width in planks:
            x += gap
            lv.platform(x, lv.y + dy - 1, width)
            lv.coin_row(x, lv.y + dy, width)
            x += width
        lv.pit(x + out - lv.x)
        lv.coin_arc(x - 1, lv.y + planks[-1][1], out + 2, rise=1.5)  # the leap off the last plank
        if down:
            lv.height(lv.y - 1)
        x = lv.x
        lv.run(landing)
        if spike:
            lv.spiky(x + spike)
            lv.coin_row(x + 1, lv.y, spike - 1)
        else:
            lv.coin_row(x + 1, lv.y, landing - 2)
        if down:
            x = lv.x
            lv.height(lv.y + 1).run(5)
            lv.coin_row(x + 1, lv.y, 2)
        return x

    # Learn: one wide plank and an empty landing.
    bridge([(1, 1, 4)], out=2, landing=6)
    # The planks move out into the pits, and a spike comes near the landing.
    bridge([(2, 1, 3)], landing=6)
    # High planks: the longest leaps, off their far ends and down onto lower ground.
    bridge([(3, 2, 2)], out=4, spike=3, down=True)
    bridge([(3, 2, 2)], out=4, landing=6, down=True)
    # The twist: spikes on the planks. The hold carries over one on the near end; one in the middle wants
    # a short jump that comes down before it.
    x = lv.x
    bridge([(1, 1, 5)], landing=6)
    lv.spiky(x + 1, lv.y + 1)
    x = lv.x
    bridge([(1, 1, 6)], spike=3)
    lv.spiky(x + 4, lv.y + 1)
    # Two planks in one pit, climbing.
    bridge([(3, 2, 2), (3, 2, 2)], out=4, landing=6, down=True)
    bridge([(2, 1, 3), (3, 2, 3)], out=4, landing=6, down=True)
    # The finale: the long bridge, three planks over one pit.
    bridge([(3, 2, 2), (3, 2, 3), (3, 2, 2)], out=4, landing=6, down=True)
    return finish(lv, 41)


def bank(lv, width=2):
    """A snow bank across the way, one tile high: the runner stands at its face until the touch comes, so
    however early or late it got there, it goes on from there in step."""
    x = lv.x
    lv.height(lv.y + 1).run(width).height(lv.y - 1)
    lv.coin_row(x, lv.y + 1, width)
    return x


def level42():
    """Winter 2: the stampede. Walkers come across the snow between hurdles and pits: stomp one and the
    bounce lifts the runner over the next, miss and the runner passes through; the hurdle's boosted jump
    carries it over the pit, and a snow bank waits after every second pit. First one walker and a hurdle
    on plain ground, then pairs and threes before wider pits, a herd on a ledge above the way, and last
    the stampede: five walkers in a row, then the hurdle and a wide pit."""
    lv = Level('winter').run(24)
    lv.coin_row(14, 3, 4)

    def herd(n, walkers, spacing=2, first=3, pit=3):
        """`n` tiles of snow with `walkers` on it from `first` on, every other one walking away, a hurdle two
        tiles before its end and a pit `pit` wide."""
        x = lv.x
        lv.run(n)
        for k in range(walkers):
            lv.walker(x + first + spacing * k, right=k % 2 == 1)
        lv.coin_row(x + 1, lv.y, first - 1)
        lv.coin_row(x + first, lv.y + 3, min(walkers, 2), dx=spacing)  # a stomp's height
        lv.obstacle(x + n - 2)
        lv.coin_row(x + n - 2, lv.y + 1, 1)
        if pit:
            lv.pit(pit)
            lv.coin_arc(lv.x - pit - 1, lv.y + 1, pit + 2, rise=2.5)
        return x

    def rest():
        """Flat snow for a checkpoint, then a bank."""
        x = lv.x
        lv.run(6)
        lv.coin_row(x + 1, lv.y, 4)
        bank(lv)
        lv.run(2)

    # Learn: one walker and a hurdle on plain ground, then the first pit.
    herd(10, 1, pit=0)
    herd(10, 1)
    rest()
    # Pairs and threes, the pits widen.
    herd(9, 2)
    herd(10, 2, spacing=3, pit=4)
    rest()
    herd(9, 3)
    herd(10, 3, spacing=3)
    rest()
    # The twist: the herd walks on a ledge above the way; the runner runs under it, or jumps to stomp.
    x = lv.x
    lv.run(12)
    lv.block(x + 2, lv.y + 2, lv.y + 3, 6)
    for k in range(3):
        lv.walker_at(x + 3 + 2 * k, lv.y + 3, right=k % 2 == 0)
    lv.coin_row(x + 2, lv.y, 6)  # under the ledge
    lv.coin_row(x + 3, lv.y + 5, 3, dx=2)  # a stomp on the ledge
    lv.obstacle(x + 10)
    lv.pit(3)
    lv.coin_arc(lv.x - 4, lv.y + 1, 5, rise=2.5)
    rest()
    herd(11, 4, pit=4)
    rest()
    # The finale: the stampede, five walkers in a row, then the hurdle and a wide pit.
    herd(14, 5, pit=4)
    lv.run(6)
    return finish(lv, 42)


def snow_rest(lv, banked):
    """Flat snow for a checkpoint, and a bank on it where `banked`."""
    x = lv.x
    lv.run(5)
    lv.coin_row(x + 1, lv.y, 3)
    if banked:
        bank(lv)
        lv.run(1)


def level43():
    """Winter 3: the frozen hills. Slopes up to snow ridges with gaps between them, ridge after ridge
    stepping down, and spiky enemies at the foot of the climbs and on the far ridges where the long jumps
    would come down: each jump comes off a ridge's edge, and the spike says how far it may carry. First a
    bare hill, then ridges with gaps that widen and planks in them, down to a tiny one, a hollow with a
    spike at its bottom, and last the high ridge: two slopes up, a step onto its top and one long jump off
    it onto a plank and down."""
    lv = Level('winter').run(24)
    lv.coin_row(14, 3, 4)

    def hills(climb, ridges, foot=True, first=2):
        """A climb of `climb` with a spike at its foot, a ridge `first` long, then ridges, each (gap before
        it, a plank in the gap as (offset, height over the ridge before, width) or None, its height over
        the ridge before, its length, a spike `guard` tiles past its edge or None), and the slope down to
        the ground at 3."""
        x = lv.x
        lv.run(3)
        if foot:
            lv.spiky(x + 1)
            lv.coin_arc(x, lv.y, 3, rise=1.2)
        else:
            lv.coin_row(x, lv.y, 3)
        lv.slope(climb)
        x = lv.x
        lv.run(first)
        lv.coin_row(x, lv.y, first)
        for gap, plank, dh, length, guard in ridges:
            x = lv.x
            lv.pit(gap)
            if plank:
                off, dy, width = plank
                lv.platform(x + off, lv.y + dy - 1, width)
                lv.coin_row(x + off, lv.y + dy, width)
            else:
                lv.coin_arc(x - 1, lv.y, gap + 2, rise=2.5)
            lv.height(lv.y + dh)
            x = lv.x
            lv.run(length)
            if guard:
                lv.spiky(x + guard)
                lv.coin_row(x, lv.y, guard)
            else:
                lv.coin_row(x, lv.y, length - 1)
        if lv.y > 3:
            lv.slope(3 - lv.y)
        lv.run(2)

    # Learn: a hill with a gap on its ridge.
    hills(2, [(3, None, 0, 3, None)], foot=False)
    snow_rest(lv, False)
    # A spike at the foot; the ridges step down, over a wider gap first, and a spike on the last one.
    hills(3, [(4, None, -1, 3, 2), (3, None, -1, 3, 2)])
    snow_rest(lv, False)
    # A plank in a wide gap.
    hills(2, [(7, (3, 2, 2), 0, 3, 2)])
    snow_rest(lv, False)
    # The twist: a hollow between two ridges with a spike at its bottom.
    lv.slope(2)
    x = lv.x
    lv.run(2)
    lv.coin_row(x, lv.y, 2)
    lv.slope(-2)
    x = lv.x
    lv.run(3)
    lv.spiky(x + 1)
    lv.coin_arc(x, lv.y, 3, rise=1.4)
    lv.slope(2)
    x = lv.x
    lv.run(2)
    lv.coin_row(x, lv.y, 2)
    lv.slope(-2)
    lv.run(1)
    snow_rest(lv, False)
    # A tiny plank in a wide gap with a spike past the landing.
    hills(2, [(6, (2, 1, 1), 0, 3, 2)])
    snow_rest(lv, False)
    hills(3, [(4, None, -1, 3, 2), (6, (2, 1, 1), 0, 3, 2)])
    snow_rest(lv, False)
    # The finale: the high ridge, two slopes up and a step onto its top, one long jump off the top onto a
    # plank and down.
    x = lv.x
    lv.run(4)
    lv.spiky(x + 2)
    lv.coin_arc(x + 1, lv.y, 3, rise=1.2)
    lv.slope(2).run(3).slope(2).run(2)
    bank(lv, 4)
    lv.height(lv.y + 1)
    x = lv.x
    top = lv.y
    lv.height(3).pit(8)
    lv.platform(x + 4, top - 3, 2)
    lv.coin_row(x, top + 1, 4, dx=1.0, dy=-0.5)  # down the long jump
    lv.coin_row(x + 4, top - 2, 2)
    lv.run(6)
    return finish(lv, 43)


def level44():
    """Winter 4: the last run. Every idea once more, closer together: a brick roof with a walker under it,
    a plank over a gap, a hurdle before a pit and a spiky enemy past the landing, the hills and a walker
    on a plank, the stampede, a last hurdle, and then the chimneys: two, one on top of the other, the
    highest climb of the game, whose ledges are the only way over the last pit, and the long drop to the
    end."""
    lv = Level('winter').run(24)
    lv.coin_row(14, 3, 4)

    # The roof and its walker, the plank, the hurdle, the spike.
    x = lv.x
    lv.run(10)
    lv.brick_row(x + 2, lv.y + 3, 5)
    lv.walker(x + 6)
    lv.coin_row(x + 1, lv.y, 5)
    x = lv.x
    lv.pit(8)
    lv.platform(x + 3, lv.y + 1, 2)
    lv.coin_row(x + 3, lv.y + 2, 2)
    x = lv.x
    lv.run(6)
    lv.coin_row(x + 1, lv.y, 3)
    lv.obstacle(x + 4)
    x = lv.x
    lv.pit(3)
    lv.coin_arc(x - 1, lv.y + 1, 5, rise=2.5)
    x = lv.x
    lv.run(5)
    lv.spiky(x + 3)
    lv.coin_row(x + 1, lv.y, 2)
    snow_rest(lv, True)
    # The hills, and a walker on a plank over the gap between them.
    x = lv.x
    lv.run(3)
    lv.spiky(x + 1)
    lv.slope(2)
    x = lv.x
    lv.run(2)
    lv.coin_row(x, lv.y, 2)
    x = lv.x
    lv.pit(7)
    lv.platform(x + 3, lv.y + 1, 2).walker_at(x + 3, lv.y + 2)
    lv.coin_row(x + 3, lv.y + 2, 2)
    x = lv.x
    lv.run(3)
    lv.coin_row(x, lv.y, 3)
    lv.pit(4)
    lv.coin_arc(lv.x - 5, lv.y, 6, rise=2.5)
    x = lv.x
    lv.height(lv.y - 1).run(3)
    lv.spiky(x + 2)
    lv.coin_row(x, lv.y, 2)
    lv.slope(-1)
    lv.run(1)
    snow_rest(lv, True)
    # A leaf stair, three planks over one pit, and a spike past it.
    x = lv.x
    lv.pit(19)
    for k, (gap, h) in enumerate([(3, 2), (3, 2), (3, 2)]):
        x += gap
        lv.platform(x, lv.y + h - 1, 2)
        lv.coin_row(x, lv.y + h, 2)
        x += 2
    x = lv.x
    lv.run(5)
    lv.spiky(x + 3)
    lv.coin_row(x + 1, lv.y, 2)
    snow_rest(lv, False)
    # The stampede: three walkers, a hurdle and a pit.
    x = lv.x
    lv.run(10)
    for k in range(3):
        lv.walker(x + 3 + 2 * k, right=k % 2 == 1)
    lv.coin_row(x + 1, lv.y, 7)
    lv.obstacle(x + 8)
    lv.pit(4)
    lv.coin_arc(lv.x - 5, lv.y + 1, 6, rise=2.5)
    snow_rest(lv, True)
    # A last hurdle and pit, and a spike past the landing.
    x = lv.x
    lv.run(6)
    lv.coin_row(x + 1, lv.y, 3)
    lv.obstacle(x + 4)
    lv.pit(4)
    lv.coin_arc(lv.x - 5, lv.y + 1, 6, rise=2.5)
    x = lv.x
    lv.run(5)
    lv.spiky(x + 2)
    lv.coin_row(x + 1, lv.y, 2)
    snow_rest(lv, False)
    # The finale: two steps down and two chimneys one on top of the other, their ledges the only way over
    # the last pit, and the long drop to the end.
    lv.height(2).run(2).height(1)
    x = lv.x
    lv.run(8)
    g = lv.y
    lv.chimney(x + 2, rise=4, ledge=0)
    lv.pit(13)
    lv.block(x + 8, g + 1, g + 4, 4)  # the first chimney's ledge
    lv.wall(x + 8, g + 6, g + 10, 2)  # the upper chimney stands on it
    lv.wall(x + 12, g + 4, g + 8, 2)
    lv.block(x + 14, g + 5, g + 8, 6)
    lv.coin_row(x + 15, g + 8, 4)
    lv.coin_row(x + 21, g + 6, 2, dx=1.0, dy=-2.0)  # down the long drop
    x = lv.x
    lv.run(6)
    lv.coin_row(x + 1, g, 3)
    return finish(lv, 44)
