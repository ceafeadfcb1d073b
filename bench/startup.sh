#!/usr/bin/env bash
# Start-up of ducthost against references measured in the same run: a program that links
# nothing, one that links the C++ runtime (an empty C++ program), and empty programs linking the modelling libraries the modeller module needs, alone,
# with the exchange (STEP, STL) libraries and with the picture libraries (librsvg, cairo). The
# commands that need no modeller (--version, --help, modules, and entities, info, list and draw of
# a drawing of fittings without bodies) are timed against them; a list of the demo drawing (which
# has bodies) shows what the modeller costs once it loads on first use, a PNG render of it what
# the first picture costs.
# Usage: bench/startup.sh [BUILD_DIR...] (default build). Several build folders, say one before
# and one after a change, are measured in the same hyperfine call. Installs hyperfine when missing.
set -euo pipefail
builds=("$@")
[ ${#builds[@]} -eq 0 ] && builds=(build)
for b in "${builds[@]}"; do
    [ -x "$b/bin/ducthost" ] && [ -x "$b/bin/make_drawing" ] ||
        { echo "startup.sh: no $b/bin/ducthost or make_drawing (build it first)" >&2; exit 2; }
done
if ! command -v hyperfine >/dev/null; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq hyperfine
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo 'int main() { return 0; }' >"$work/main.cpp"
modelling="-lTKernel -lTKMath -lTKG2d -lTKG3d -lTKGeomBase -lTKBRep -lTKGeomAlgo -lTKTopAlgo -lTKPrim
           -lTKBO -lTKBool -lTKFillet -lTKOffset -lTKShHealing -lTKMesh -lTKHLR"
g++ -O1 "$work/main.cpp" -o "$work/nothing"
g++ -O1 "$work/main.cpp" -o "$work/cxx" -Wl,--no-as-needed -lstdc++ -lm
# shellcheck disable=SC2086
g++ -O1 "$work/main.cpp" -o "$work/modelling" -Wl,--no-as-needed $modelling
# shellcheck disable=SC2086
g++ -O1 "$work/main.cpp" -o "$work/with-exchange" -Wl,--no-as-needed $modelling -lTKSTEP -lTKSTL -lTKXSBase
# shellcheck disable=SC2086
g++ -O1 "$work/main.cpp" -o "$work/with-pictures" -Wl,--no-as-needed $modelling \
    $(pkg-config --libs librsvg-2.0 cairo-pdf cairo-png)
"${builds[0]}/bin/ducthost" demo --out "$work/demo" >/dev/null
# 20 fittings and no linked solid (make_drawing's third argument: one solid every N fittings, 0 none).
"${builds[0]}/bin/make_drawing" 20 "$work/plain.drw" 0 >/dev/null

commands=()
for b in "${builds[@]}"; do
    label=""
    [ ${#builds[@]} -gt 1 ] && label=" ($b)"
    d="$b/bin/ducthost"
    commands+=(-n "ducthost --version$label" "$d --version"
               -n "ducthost --help$label" "$d --help"
               -n "ducthost modules$label" "$d modules"
               -n "ducthost entities, no bodies$label" "$d entities $work/plain.drw"
               -n "ducthost info, no bodies$label" "$d info $work/plain.drw"
               -n "ducthost list, no bodies$label" "$d list $work/plain.drw"
               -n "ducthost draw, no bodies$label" "$d draw $work/plain.drw"
               -n "ducthost list of the demo$label" "$d list $work/demo/demo.drw"
               -n "ducthost render to PNG$label" "$d render $work/demo/demo.drw -o $work/demo.png")
done
hyperfine -N --warmup 5 --runs 40 --export-markdown "$work/startup.md" \
    "${commands[@]}" \
    -n 'empty program' "$work/nothing" \
    -n 'empty C++ program (its runtime linked)' "$work/cxx" \
    -n 'empty, modelling libraries' "$work/modelling" \
    -n 'empty, modelling and exchange libraries' "$work/with-exchange" \
    -n 'empty, modelling and picture libraries' "$work/with-pictures"
cat "$work/startup.md"
