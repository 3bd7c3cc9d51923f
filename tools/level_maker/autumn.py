"""Act 3, autumn: its four levels, each with its one idea."""

from level_maker import Level, finish  # noqa: F401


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
