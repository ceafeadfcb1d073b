#!/usr/bin/env bash
# Start-up of ducthost against references measured in the same run: a program that links
# nothing, and empty programs linking the modelling libraries hostkit needs, alone, with the
# exchange (STEP, STL) libraries and with the picture libraries (librsvg, cairo). A PNG render of
# the demo drawing shows what the first picture costs once those libraries load on first use.
# Usage: bench/startup.sh [BUILD_DIR...] (default build). Several build folders, say one before
# and one after a change, are measured in the same hyperfine call. Installs hyperfine when missing.
set -euo pipefail
builds=("$@")
[ ${#builds[@]} -eq 0 ] && builds=(build)
for b in "${builds[@]}"; do
    [ -x "$b/bin/ducthost" ] || { echo "startup.sh: no $b/bin/ducthost (build it first)" >&2; exit 2; }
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
# shellcheck disable=SC2086
g++ -O1 "$work/main.cpp" -o "$work/modelling" -Wl,--no-as-needed $modelling
# shellcheck disable=SC2086
g++ -O1 "$work/main.cpp" -o "$work/with-exchange" -Wl,--no-as-needed $modelling -lTKSTEP -lTKSTL -lTKXSBase
# shellcheck disable=SC2086
g++ -O1 "$work/main.cpp" -o "$work/with-pictures" -Wl,--no-as-needed $modelling \
    $(pkg-config --libs librsvg-2.0 cairo-pdf cairo-png)
"${builds[0]}/bin/ducthost" demo --out "$work/demo" >/dev/null

commands=()
for b in "${builds[@]}"; do
    label=""
    [ ${#builds[@]} -gt 1 ] && label=" ($b)"
    commands+=(-n "ducthost --help$label" "$b/bin/ducthost --help"
               -n "ducthost render to PNG$label" "$b/bin/ducthost render $work/demo/demo.drw -o $work/demo.png")
done
hyperfine -N --warmup 5 --runs 40 --export-markdown "$work/startup.md" \
    "${commands[@]}" \
    -n 'empty program' "$work/nothing" \
    -n 'empty, modelling libraries' "$work/modelling" \
    -n 'empty, modelling and exchange libraries' "$work/with-exchange" \
    -n 'empty, modelling and picture libraries' "$work/with-pictures"
cat "$work/startup.md"
