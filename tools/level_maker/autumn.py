"""Act 3, autumn: its four levels, each with its one idea."""

from level_maker import Level, finish  # noqa: F401


def plank(lv, x, y, width, walker=None, right=False):
    """A one-way plank with a raised end at each side, which turns a walker back."""
    lv.platform(x, y, width)
    lv.platform(x, y + 1, 1)
    lv.platform(x + width - 1, y + 1, 1)
    if walker is not None:
        lv.walker_at(x + walker, y + 1, right=right)
    return lv


def chimney(lv, x, rise, ledge):
    """Walls two tiles apart, climbed by wall jumps onto a ledge `rise` up: a one-tile wall hanging from two
    tiles over the ground, which the runner runs under, and a two-tile wall it runs into."""
    g = lv.surface[x]
    lv.wall(x, g + 2, g + rise + 2)
    lv.wall(x + 3, g, g + rise, 2)
    lv.block(x + 5, g + rise - 3, g + rise, ledge)
    lv.coin_row(x + 8, g + rise, ledge - 3)


def level31():
    """Autumn 1: walkers on the planks. Pits are crossed on one-way planks a tile over the ground, and a
    walker paces each plank: land on it for the stomp and the coins above, or time the jump to land behind
    it. First a wide plank with nobody on it, then walkers on planks that narrow, a pit with two planks
    whose walkers meet, and last the walker bridge: three planks climbing over one long pit. The pits are
    sized for a plain hop on and a plain hop off; twice the rest after a plank steps up a tile, where the
    runner stops for a moment and goes on in step however early or late it came down."""
    lv = Level('autumn').run(24)
    lv.coin_row(14, 3, 4)

    def bridge(near, width, far, walker=None, right=False, rise=2):
        x = lv.x
        h = lv.y + rise - 1
        lv.pit(near + width + far)
        plank(lv, x + near, h, width, walker, right)
        lv.coin_row(x + near + 1, h + 1, width - 2)
        lv.height(3)
        return x

    def rest(n, step=0, coins=3):
        x = lv.x
        lv.run_up(n, step, n - 3)
        lv.coin_row(x + 1, lv.y, coins)
        return x

    # Learn: a wide plank over a short pit, empty; then the first walker, on a wide plank.
    bridge(2, 6, 2)
    rest(8)
    bridge(2, 6, 2, walker=3)
    rest(8)
    # The planks narrow; the walkers come from either side.
    bridge(2, 5, 3, walker=2, right=True)
    rest(8)
    bridge(2, 5, 3, walker=2)
    rest(8)
    bridge(3, 4, 3, walker=1, right=True)
    rest(8, step=1)
    bridge(2, 4, 3, walker=2)
    rest(8)
    # The twist: one pit, two planks, their walkers walking towards each other.
    x, g = lv.x, lv.y
    lv.pit(15)
    plank(lv, x + 2, g + 1, 5, walker=3)
    plank(lv, x + 9, g + 2, 4, walker=1, right=True)
    lv.coin_row(x + 3, g + 2, 3).coin_row(x + 10, g + 3, 2)
    lv.height(3)
    rest(8)
    bridge(3, 4, 3, walker=2)
    rest(8)
    bridge(3, 4, 3, walker=1, right=True)
    rest(8, step=1)
    # The finale: the walker bridge, three planks climbing over one long pit, a walker on each.
    x, g = lv.x, lv.y
    lv.pit(22)
    for k in range(3):
        px = x + 2 + 7 * k
        plank(lv, px, g + 1 + k, 4, walker=1 + k % 2, right=k % 2 == 1)
        lv.coin_row(px + 1, g + 2 + k, 2)
    lv.height(3)
    rest(12)
    return finish(lv, 31)


def level32():
    """Autumn 2: hurdles and spikes. A hurdle's boosted jump carries the runner over a pit onto a landing
    with a spiky enemy beyond: the jump has to come late enough to clear the pit and early enough to land
    and jump again. First a hurdle on plain ground, then pits that widen as the spikes come nearer, a
    hurdle up onto a high step, and last the spike run: two spikes side by side, then straight into the
    next hurdle. The coins arc over the pits and the spikes, where the jumps go; a hurdle stands two tiles
    before its pit, so the boosted jump over it is the one jump that clears both."""
    lv = Level('autumn').run(24)
    lv.coin_row(14, 3, 4)

    def hurdle_pit(w, landing, spike=None, drop=0, step=0, before=2):
        """A hurdle `before` tiles from a pit's edge, the pit, and the landing with a spiky `spike` tiles past
        the far edge; `step` raises the landing's last six tiles, where the next hurdle stands."""
        lv.obstacle(lv.x - before)
        x = lv.x
        lv.pit(w)
        lv.coin_arc(x - 1, lv.y + 1, w + 2, rise=2.2)
        lv.height(lv.y - drop)
        x = lv.x
        lv.run_up(landing, step, 6)
        lv.coin_row(x, lv.y - step, 2)
        if spike is not None:
            lv.spiky(x + spike)
        return x

    # Learn: a hurdle on plain ground, then one before a short pit with a long, empty landing.
    x = lv.x
    lv.run(12)
    lv.obstacle(x + 5)
    lv.coin_arc(x + 4, 4, 5, rise=2.5)
    hurdle_pit(2, 12)
    # The pits widen, the spikes come nearer the landing.
    hurdle_pit(3, 9, spike=3)
    hurdle_pit(3, 12, spike=1.75)
    hurdle_pit(3, 9, spike=1.75)
    hurdle_pit(4, 12, spike=3, drop=1)
    # The twist: a hurdle jump up onto a high step, a spike on it, and down again.
    lv.obstacle(lv.x - 2)
    lv.pit(2)
    lv.height(lv.y + 2)
    x = lv.x
    lv.run(8)
    lv.spiky(x + 4)
    lv.coin_row(x, lv.y, 3)
    lv.height(lv.y - 2)
    x = lv.x
    lv.run(9)
    lv.coin_row(x + 1, lv.y, 3)
    hurdle_pit(3, 9, spike=1.75)
    hurdle_pit(3, 12, spike=1.75)
    hurdle_pit(4, 9, spike=2, drop=1)
    hurdle_pit(3, 12, spike=1.75)
    # The finale: the spike run, two spikes side by side, then at once the next hurdle.
    x = hurdle_pit(3, 7, spike=2)
    lv.spiky(x + 3)
    x = hurdle_pit(3, 7, spike=2)
    lv.spiky(x + 3)
    hurdle_pit(3, 10, spike=2)
    return finish(lv, 32)


def level33():
    """Autumn 3: the leaf stairs. Long drops are crossed by climbing planks that step up one by one and
    down again; each plank is a jump from the one before, and coins sit on every plank. The stairs grow
    along the level: from three wide planks two tiles apart to narrow ones three apart, down to planks a
    tile wide, with spiky enemies on the rests between; the last stair climbs to the treetops. After a
    stair the runner comes down onto a rest that steps up or drops a tile, where it goes on in step."""
    lv = Level('autumn').run(24)
    lv.coin_row(14, 3, 4)

    def stair(planks, out, rest, spike=None, step=0, drop=0):
        """Planks as (gap before it, height over the take-off ground, width); `out` tiles to the far side,
        then a rest `rest` long that drops a tile or steps up one four tiles before its end."""
        x, g = lv.x, lv.y
        at = 0
        for gap, dh, width in planks:
            at += gap
            lv.platform(x + at, g + dh - 1, width)
            lv.coin_row(x + at, g + dh, width)
            at += width
        lv.pit(at + out)
        lv.height(g - drop)
        x = lv.x
        lv.run_up(rest, step, 4)
        lv.coin_row(x + 1, lv.y - step, 2)
        if spike is not None:
            lv.spiky(x + spike)
        return x

    stair([(2, 2, 3), (2, 3, 3), (2, 2, 3)], 2, 9, step=1)
    stair([(2, 2, 3), (2, 3, 3), (2, 4, 3), (2, 3, 3)], 2, 10, drop=1, spike=7)
    stair([(2, 2, 3), (3, 3, 2), (3, 2, 3), (3, 3, 2)], 2, 9, step=1)
    stair([(2, 2, 2), (3, 3, 1), (3, 4, 1), (3, 3, 2)], 3, 10, drop=1, spike=7)
    stair([(2, 2, 3), (2, 1, 1), (3, 0, 1), (2, 1, 2)], 2, 9, step=1)
    stair([(2, 2, 2), (2, 3, 2), (2, 4, 2), (2, 5, 2), (2, 6, 2), (2, 5, 2)], 3, 9, drop=1)
    return finish(lv, 33)


def level34():
    """Autumn 4: the chimneys. Walls two tiles apart rise out of the brick tunnels: the runner climbs them by
    jumping from one wall to the other and steps out onto a ledge. First a low chimney on safe ground, then
    tunnels with walkers and pits between, a chimney whose ledge is the only way over a wide pit, and last
    the tall chimney out of the longest tunnel, with coins up its shaft and on the roof beside it. Every
    climb starts where the runner has run into the standing wall, so it starts in step."""
    lv = Level('autumn').run(24)
    lv.coin_row(14, 3, 4)

    def tunnel(n, roof, end=2, walkers=()):
        """n tiles of ground under a brick roof that ends `end` tiles before the ground does."""
        x, g = lv.x, lv.y
        lv.run(n)
        lv.brick_row(x + n - end - roof, g + 3, roof)
        lv.coin_row(x + n - end - roof, g, roof)
        for w, right in walkers:
            lv.walker(x + w, right=right)
        return x

    def step(up, before):
        lv.run(before)
        lv.height(lv.y + up)

    # Learn: a tunnel with nobody in it, then a low chimney on safe ground.
    tunnel(14, 6, end=5)
    x = lv.x
    lv.run(22)
    chimney(lv, x + 8, 4, 5)
    lv.coin_row(x + 19, 3, 3)
    # A tunnel with a walker, a pit after it.
    tunnel(14, 7, end=2, walkers=[(9, False)])
    lv.pit(2)
    # The twist: a chimney whose ledge is the only way over a wide pit.
    x = lv.x
    step(1, 4)
    lv.run(16)
    chimney(lv, x + 14, 4, 6)
    lv.pit(9)
    lv.height(3)
    # Tunnels with walkers, pits between; the roofs end nearer the edges.
    lv.run(5)
    tunnel(14, 8, end=1, walkers=[(11, False)])
    lv.pit(3)
    lv.run(5)
    tunnel(12, 7, end=0, walkers=[(3, True), (9, False)])
    lv.pit(2)
    step(1, 5)
    x = tunnel(20, 6, end=8, walkers=[(6, False)])
    chimney(lv, x + 12, 4, 5)
    lv.pit(3)
    lv.height(3)
    # The finale: the tall chimney out of the longest tunnel.
    step(1, 6)
    x = tunnel(229 - 2 - lv.x, 10, end=18, walkers=[(9, False)])
    chimney(lv, x + 12, 8, 8)
    return finish(lv, 34)
