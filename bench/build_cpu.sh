#!/usr/bin/env bash
# Compile CPU of the translation units under a folder of the source (default tools/), from a clean
# configure without a compiler cache: every unit there is compiled once, six at a time, under
# /usr/bin/time, and their user + system seconds summed. Run it on two checkouts (before and after
# a change) in the same minutes and compare the sums.
# Usage: bench/build_cpu.sh [SOURCE_DIR] [FOLDER]   (default: this checkout, tools/)
set -euo pipefail
src=$(cd "${1:-$(dirname "$0")/..}" && pwd)
folder=${2:-tools/}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
# The generated source (the viewer page's assets) first.
ninja -C "$work/build" tools/ducthost/viewerassets.cpp >/dev/null
python3 - "$work/build/compile_commands.json" "$src" "$folder" "$work" <<'PY'
import json, os, subprocess, sys, concurrent.futures
db, src, folder, work = sys.argv[1:5]
units = json.load(open(db))
def run(i_unit):
    i, u = i_unit
    out = os.path.join(work, "t%d" % i)
    cmd = ["/usr/bin/time", "-f", "%U %S", "-o", out, "sh", "-c", u["command"]]
    subprocess.run(cmd, cwd=u["directory"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    user, system = map(float, open(out).read().split()[-2:])
    return os.path.relpath(u["file"], src), user + system
def inside(u):
    f = os.path.relpath(u["file"], src)
    return f.startswith(folder) or (f.startswith("../") and "/" + folder in u["file"])
chosen = [u for u in units if inside(u)]
with concurrent.futures.ThreadPoolExecutor(6) as pool:
    times = list(pool.map(run, enumerate(chosen)))
print("%d units under %s: compile CPU %.1f s" % (len(times), folder, sum(t for _, t in times)))
for f, t in sorted(times, key=lambda x: -x[1])[:5]:
    print("  %6.1f s  %s" % (t, f))
PY
