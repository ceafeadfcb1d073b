#!/usr/bin/env bash
# Our pictures and drawing output against a peer on the same content: LibreCAD's `dxf2pdf -a`
# (one fitted PDF page) reading our own DXF export of a generated drawing, beside our `render`
# to SVG, PDF and PNG and `draw --json` of the binary drawing, one process each under
# /usr/bin/time, in turn (peer, ours, peer, ...) so that each ratio pairs runs of the same minutes.
# Usage: bench/peer.sh [BUILD_DIR] [FITTINGS] [ROUNDS]   (default build 10000 3)
# Prints each command's median wall time and peak memory and the medians of its ratios to the
# peer's run beside it. Installs librecad (and time) with apt-get when missing; LibreCAD runs
# headless on Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
fittings=${2:-10000}
rounds=${3:-3}
bin=$build/bin
for p in ducthost make_drawing; do
    [ -x "$bin/$p" ] || { echo "peer.sh: $bin/$p is missing; build first" >&2; exit 2; }
done
if ! command -v librecad >/dev/null || [ ! -x /usr/bin/time ]; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq librecad time
fi
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# LibreCAD's settings and runtime files stay in the scratch folder.
export HOME=$work
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

drawing=$work/fittings-$fittings.drw
"$bin/make_drawing" "$fittings" "$drawing" >/dev/null
"$bin/ducthost" export "$drawing" --dxf "$work/drawing.dxf" >/dev/null
echo "drawing: $(stat -c %s "$drawing") bytes; its DXF: $(stat -c %s "$work/drawing.dxf") bytes," \
     "$(grep -c '^  0$' "$work/drawing.dxf") tags of code 0"

names=("librecad dxf2pdf -a" "render svg" "render pdf" "render png" "draw --json")
run_one() {   # $1: index into names; prints "seconds peak_kb"
    local out
    case $1 in
        0) out=(librecad dxf2pdf -a "$work/drawing.dxf") ;;   # writes drawing.pdf beside it
        1) out=("$bin/ducthost" render "$drawing" -o "$work/ours.svg") ;;
        2) out=("$bin/ducthost" render "$drawing" -o "$work/ours.pdf") ;;
        3) out=("$bin/ducthost" render "$drawing" -o "$work/ours.png") ;;
        4) out=("$bin/ducthost" draw "$drawing" --json) ;;
    esac
    /usr/bin/time -f '%e %M' -o "$work/time" "${out[@]}" >"$work/stdout" 2>"$work/stderr" || {
        echo "peer.sh: ${names[$1]} failed:" >&2
        tail -n 5 "$work/stderr" >&2
        exit 1
    }
    tail -n 1 "$work/time"
}

: >"$work/rows"
for ((r = 0; r < rounds; r++)); do
    for ((i = 1; i < ${#names[@]}; i++)); do
        read -r peer_s peer_kb <<<"$(run_one 0)"
        read -r s kb <<<"$(run_one "$i")"
        echo "$i $s $kb $peer_s $peer_kb" >>"$work/rows"
    done
done
[ -s "$work/drawing.pdf" ] || { echo "peer.sh: the peer wrote no PDF" >&2; exit 1; }

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
printf '%-22s %10s %10s %12s %12s\n' command seconds "peak MiB" "time/peer" "peak/peer"
peer_s=$(awk '{ print $4 }' "$work/rows" | median)
peer_mib=$(awk '{ print $5 / 1024 }' "$work/rows" | median)
printf '%-22s %10.2f %10.1f %12s %12s\n' "${names[0]}" "$peer_s" "$peer_mib" 1 1
for ((i = 1; i < ${#names[@]}; i++)); do
    rows=$(awk -v i="$i" '$1 == i' "$work/rows")
    printf '%-22s %10.2f %10.1f %12.3f %12.3f\n' "${names[$i]}" \
        "$(awk '{ print $2 }' <<<"$rows" | median)" "$(awk '{ print $3 / 1024 }' <<<"$rows" | median)" \
        "$(awk '{ print $2 / $4 }' <<<"$rows" | median)" "$(awk '{ print $3 / $5 }' <<<"$rows" | median)"
done
