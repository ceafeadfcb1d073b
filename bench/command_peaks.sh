#!/usr/bin/env bash
# Peak memory and wall time of the host program's commands in every output format, one process each, on the demo, on
# generated drawings (bench/make_drawing) and on drawings carrying the fuzzers' body inputs
# (bench/forge_drawing) and the drawing-file regressions:
#   bench/command_peaks.sh [BUILD_DIR] [FITTINGS...]     (default: build, 1000 10000)
# Each peak is printed as a ratio to the allowance of 4 x the file's size + 64 MiB (1.0 is the
# limit); each time as a ratio to reading the same file with cat (the fastest of three), measured
# just before it in the same run, and in seconds, held to 10 s on inputs of the demo's size (at
# most twice its bytes). A command that ends by a signal or runs past its bound (60 s on those
# inputs, 600 s on larger ones) is marked.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ $# -gt 0 ] && shift
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(1000 10000)
bin=$build/bin
for p in ducthost make_drawing forge_drawing; do
    [ -x "$bin/$p" ] || { echo "command_peaks: $bin/$p is missing; build first" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "command_peaks: /usr/bin/time is missing (apt-get install time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

inputs=()
"$bin/ducthost" demo --out "$work/demo" >/dev/null
inputs+=("$work/demo/demo.drw")
demo_size=$(stat -c %s "$work/demo/demo.drw")
for n in "${sizes[@]}"; do
    "$bin/make_drawing" "$n" "$work/fittings-$n.drw" >/dev/null
    inputs+=("$work/fittings-$n.drw")
done
for body in fuzz/regressions/fuzz_body/*.bin fuzz/memory-regressions/fuzz_body/*.bin; do
    [ -e "$body" ] || continue
    forged=$work/forged-$(basename "$body" .bin).drw
    "$bin/forge_drawing" "$work/demo/demo.drw" "$body" "$forged" >/dev/null
    inputs+=("$forged")
done
for d in fuzz/regressions/fuzz_drawing_file fuzz/regressions/fuzz_draw; do
    [ -d "$d" ] || continue
    for f in "$d"/*; do
        [ -f "$f" ] && inputs+=("$f")
    done
done

now_ns() { date +%s%N; }

commands=("info" "list" "draw --json" "render --svg" "render --png" "render --pdf" "export --dxf" "export --stl"
          "export --step" "dump" "audit" "save" "view")
args_of() {   # the command's arguments for the drawing $2
    case "$1" in
        "render --svg") echo "render $2 -o $work/out.svg" ;;
        "render --png") echo "render $2 -o $work/out.png" ;;
        "render --pdf") echo "render $2 -o $work/out.pdf" ;;
        "export --dxf") echo "export $2 --dxf $work/out.dxf" ;;
        "export --stl") echo "export $2 --stl $work/out.stl" ;;
        "export --step") echo "export $2 --step $work/out.step" ;;
        save) echo "save $2 -o $work/out.drw" ;;
        view) echo "view $2 -o $work/out.html" ;;
        *) echo "$1 $2" ;;
    esac
}

printf '%-44s %-13s %10s %9s %8s %9s %9s %s\n' input command "file MiB" "peak MiB" "peak/al" seconds "t/cat" mark
worst_mem=0
worst_time=0
for f in "${inputs[@]}"; do
    size=$(stat -c %s "$f")
    allowance=$((4 * size + 64 * 1024 * 1024))
    timed=$((size <= 2 * demo_size))
    name=$(basename "$f")
    for c in "${commands[@]}"; do
        ref_ns=0
        for _ in 1 2 3; do   # the fastest of three, as a process start is most of it on small files
            start=$(now_ns)
            cat "$f" >/dev/null
            t=$(($(now_ns) - start))
            if [ "$ref_ns" -eq 0 ] || [ "$t" -lt "$ref_ns" ]; then ref_ns=$t; fi
        done
        read -r -a argv <<<"$(args_of "$c" "$f")"
        start=$(now_ns)
        rc=0
        /usr/bin/time -f '%M' -o "$work/time" timeout $((timed ? 60 : 600)) "$bin/ducthost" "${argv[@]}" >/dev/null 2>"$work/err" || rc=$?
        run_ns=$(($(now_ns) - start))
        peak_kb=$(tail -n 1 "$work/time")
        mark=""
        # 0: done; 1: a problem reported (audit's findings, a damaged drawing's error); 3: done,
        # with entities that do not open skipped and named
        case $rc in 0 | 1 | 3) ;; 124) mark="TIMEOUT" ;; *) mark="EXIT $rc" ;; esac
        awk -v n="$name" -v c="$c" -v s="$size" -v a="$allowance" -v p="$peak_kb" -v t="$run_ns" \
            -v r="$ref_ns" -v m="$mark" -v timed="$timed" 'BEGIN {
                peak = p * 1024; ratio = peak / a; secs = t / 1e9
                if (timed && secs > 10) m = m (m == "" ? "" : " ") "OVER 10 s"
                if (ratio > 1) m = m (m == "" ? "" : " ") "OVER MEMORY"
                printf "%-44s %-13s %10.2f %9.1f %8.3f %9.2f %9.0f %s\n",
                       substr(n, 1, 44), c, s / 1048576, peak / 1048576, ratio, secs, t / r, m
            }'
        worst_mem=$(awk -v w="$worst_mem" -v p="$peak_kb" -v a="$allowance" 'BEGIN { r = p * 1024 / a; print (r > w ? r : w) }')
        [ "$timed" = 1 ] && worst_time=$(awk -v w="$worst_time" -v t="$run_ns" 'BEGIN { s = t / 1e9; print (s > w ? s : w) }')
    done
done
echo "largest peak over its allowance: $worst_mem; longest command on a demo-sized input: $worst_time s"
