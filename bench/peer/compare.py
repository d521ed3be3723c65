#!/usr/bin/env python3
"""Side by side with Godot 3 (godot3-server, also on Bullet), in one sitting:
alternating runs of the two, medians with min and max, and each row as a ratio.

  bench/peer/compare.py [ROUNDS] [--build DIR] [--peer DIR] [ROW...]

The peer's projects (A: a script that quits in _ready; B: 200 boxes on a
ground, 600 physics frames) come from PEER (default /work/shared/peers/godot3)
and run from a copy in a temporary folder, so the shared tree stays as it is.
Ours: build/app/minihaul on the matching scenes (bench/peer/*.json).
A physics frame of ours is (a 12 s run - a 0 s run) / 600 physics steps, the
difference taking the start out, against the peer's own usec_per_frame.
"""
import json, os, re, shutil, statistics, subprocess, sys, tempfile, time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
GODOT = "/usr/bin/godot3-server"
FF = ["--fixed-fps", "50", "--disable-render-loop"]


def timed(cmd, cwd, env=None):
    """Wall ms, peak RSS KiB and stdout of one run under /usr/bin/time -v."""
    with tempfile.NamedTemporaryFile("r", suffix=".time") as tf:
        t0 = time.perf_counter_ns()
        p = subprocess.run(["/usr/bin/time", "-v", "-o", tf.name] + cmd, cwd=cwd, env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        wall = (time.perf_counter_ns() - t0) / 1e6
        tv = open(tf.name).read()
    if p.returncode != 0:
        sys.exit("failed (%d): %s\n%s" % (p.returncode, " ".join(cmd), p.stdout[-2000:]))
    rss = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", tv).group(1))
    return wall, rss, p.stdout


def stats(values):
    return {"median": statistics.median(values), "min": min(values), "max": max(values), "n": len(values)}


def main():
    args = sys.argv[1:]
    rounds, build, peer, rows = 10, os.path.join(ROOT, "build"), "/work/shared/peers/godot3", []
    while args:
        a = args.pop(0)
        if a == "--build": build = args.pop(0)
        elif a == "--peer": peer = args.pop(0)
        elif a.isdigit(): rounds = int(a)
        else: rows.append(a)
    mh = os.path.join(build, "app", "minihaul")
    work = tempfile.mkdtemp(prefix="minihaul-peer-")
    for project in ("A", "B"):
        shutil.copytree(os.path.join(peer, project), os.path.join(work, project))
    env = dict(os.environ, HOME=work + "/home", XDG_DATA_HOME=work + "/home/.local/share",
               XDG_CONFIG_HOME=work + "/home/.config", XDG_CACHE_HOME=work + "/home/.cache", LANG="en_US.UTF-8")
    tiny = os.path.join(ROOT, "examples", "tiny", "tiny.json")
    boxes = os.path.join(HERE, "boxes200.json")
    nosleep = os.path.join(HERE, "boxes200_nosleep.json")

    def ours_frame(scene):
        long_, _, _ = timed([mh, "run", "--scene-file", scene, "--seconds", "12"], ROOT)
        short, _, _ = timed([mh, "run", "--scene-file", scene, "--seconds", "0"], ROOT)
        return (long_ - short) * 1000 / 600, None

    def peer_frame(extra):
        _, _, out = timed([GODOT, "--path", "B"] + FF + extra, work, env)
        return float(re.search(r"usec_per_frame=([-\d.]+)", out).group(1)), None

    def start(cmd, cwd, e=None):
        wall, rss, _ = timed(cmd, cwd, e)
        return wall, rss / 1024

    table = {
        "tiny": ("cold start, tiny scene, headless (ms, MiB)",
                 lambda: start([mh, "run", "--scene-file", tiny, "--frames", "1"], ROOT),
                 lambda: start([GODOT, "--path", "A"], work, env)),
        "hub": ("cold start, the hub, headless (ms, MiB)",
                lambda: start([mh, "run", "--scene", "Hub", "--frames", "1"], ROOT),
                lambda: start([GODOT, "--path", "A"], work, env)),
        "sleep": ("200 boxes, a physics frame, sleeping allowed (us)", lambda: ours_frame(boxes),
                  lambda: peer_frame([])),
        "nosleep": ("200 boxes, a physics frame, sleeping off (us)", lambda: ours_frame(nosleep),
                    lambda: peer_frame(["nosleep"])),
    }
    rows = rows or list(table)
    for r in rows:
        title, ours, theirs = table[r]
        ours(), theirs()  # one discarded warm-up each
        a, b, ma, mb = [], [], [], []
        for _ in range(rounds):  # alternating pairs
            x, xm = ours()
            y, ym = theirs()
            a.append(x), b.append(y)
            if xm is not None: ma.append(xm), mb.append(ym)
        ratios = [x / y for x, y in zip(a, b)]
        out = {"row": title, "rounds": rounds, "minihaul": stats(a), "godot3": stats(b),
               "ratio_of_medians": statistics.median(a) / statistics.median(b), "ratio_per_pair": stats(ratios)}
        if ma: out["minihaul_MiB"], out["godot3_MiB"] = stats(ma), stats(mb)
        print(json.dumps(out), flush=True)
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
