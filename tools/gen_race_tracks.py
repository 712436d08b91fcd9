#!/usr/bin/env python3
"""Writes the race's track data (assets/Map/MapRoot_1002..1004.json): path points, start slots,
cow, hen and bird points, gold paths, road tiles (4-unit cells within 8 units of the centre
line), a bucket zone, static road blocks and the finish line. Run from the repository root."""
import json
import math

TRACKS = {
    "MapRoot_1002": [(0, 0), (0, 120), (40, 180), (40, 300), (0, 360), (0, 450)],
    "MapRoot_1003": [(0, 0), (0, 100), (-50, 160), (-50, 260), (10, 330), (10, 445)],
    "MapRoot_1004": [(0, 0), (0, 150), (45, 210), (45, 330), (45, 455)],
}
CELL = 4


def catmull(points, steps=40):
    out = []
    n = len(points)
    for s in range(n - 1):
        p1, p2 = points[s], points[s + 1]
        p0 = points[s - 1] if s > 0 else tuple(2 * a - b for a, b in zip(p1, p2))
        p3 = points[s + 2] if s + 2 < n else tuple(2 * a - b for a, b in zip(p2, p1))
        for i in range(steps):
            t = i / steps
            out.append(tuple(0.5 * ((2 * b) + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t * t +
                                    (3 * b - a - 3 * c + d) * t ** 3) for a, b, c, d in zip(p0, p1, p2, p3)))
    out.append(points[-1])
    return out


def along(samples, share):
    lengths = [0.0]
    for a, b in zip(samples, samples[1:]):
        lengths.append(lengths[-1] + math.dist(a, b))
    want = share * lengths[-1]
    for i in range(1, len(samples)):
        if lengths[i] >= want:
            t = (want - lengths[i - 1]) / max(lengths[i] - lengths[i - 1], 1e-9)
            a, b = samples[i - 1], samples[i]
            p = (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
            d = (b[0] - a[0], b[1] - a[1])
            length = math.hypot(*d) or 1
            return p, (d[0] / length, d[1] / length), lengths[-1]
    return samples[-1], (0, 1), lengths[-1]


def v3(p, y=0.0):
    return [round(p[0], 3), y, round(p[1], 3)]


def side(p, d, offset):
    return (p[0] + d[1] * offset, p[1] - d[0] * offset)


def track(points):
    samples = catmull(points)
    _, _, length = along(samples, 1)
    tiles = set()
    for i in range(int(length) + 1):
        p, _, _ = along(samples, i / length)
        for gx in range(int(p[0] // CELL) - 3, int(p[0] // CELL) + 4):
            for gz in range(int(p[1] // CELL) - 3, int(p[1] // CELL) + 4):
                if math.hypot(gx * CELL - p[0], gz * CELL - p[1]) <= 8:
                    tiles.add((gx, gz))
    # Past the finish the road goes on a little.
    end, dend, _ = along(samples, 1)
    for k in range(1, 4):
        q = (end[0] + dend[0] * k * CELL, end[1] + dend[1] * k * CELL)
        for off in range(-2, 3):
            tiles.add((round((q[0] + dend[1] * off * CELL) / CELL), round((q[1] - dend[0] * off * CELL) / CELL)))
    cows, hens, birds, gold, blocks = [], [], [], [], []
    for i in range(12):
        p, d, _ = along(samples, 0.12 + 0.065 * i)
        cows.append({"position": v3(side(p, d, 5 if i % 2 else -5)), "Mess": 1.5})
    for share in (0.3, 0.55, 0.7, 0.85):
        p, d, _ = along(samples, share)
        hens.append(v3(side(p, d, 4)))
    for share in (0.2, 0.45, 0.65, 0.9):
        p, d, _ = along(samples, share)
        birds.append(v3(side(p, d, 9), 1.0))
    for share in (0.15, 0.35, 0.6, 0.8):
        line = []
        for k in range(5):
            p, d, _ = along(samples, share + k * 6 / length)
            line.append(v3(p))
        gold.append(line)
    for share, off in ((0.25, 6.5), (0.5, -6.5), (0.75, 6.5)):
        p, d, _ = along(samples, share)
        blocks.append({"position": v3(side(p, d, off)), "size": [1.5, 1.5, 1.5]})
    zp, zd, _ = along(samples, 0.4)
    bucket_at = side(zp, zd, 9)
    yaw_in = math.degrees(math.atan2(-zd[1], zd[0]))  # facing the road from its right side
    end_p, end_d, _ = along(samples, 1 - 3 / length)
    return {
        "StartPoint": [0, 0, 0],
        "PathPoint": [v3(p) for p in points],
        "StartPos": [{"position": [x, 0, 2], "yaw": 0} for x in (-3, -1, 1, 3)],
        "Cows": cows,
        "Hens": hens,
        "Birds": birds,
        "BirdTable": [{"id": 1}],
        "Gold": gold,
        "Tiles": sorted([list(t) for t in tiles]),
        "BucketZone": {"position": v3(zp), "size": [16, 4, 2],
                       "buckets": [{"position": v3(bucket_at), "yaw": round(yaw_in, 2)}]},
        "StaticRoadblocks": blocks,
        "EndPoint": {"position": v3(end_p), "size": [20, 4, 2],
                     "yaw": round(math.degrees(math.atan2(end_d[0], end_d[1])), 2)},
    }


for name, points in TRACKS.items():
    with open(f"assets/Map/{name}.json", "w") as f:
        json.dump(track(points), f, separators=(",", ":"))
        f.write("\n")
