#!/usr/bin/env bash
# Start-up of ducthost against references measured in the same run: a program that links
# nothing, and empty programs linking the modelling libraries hostkit needs with and without the
# exchange (STEP, STL) libraries. Needs hyperfine. Usage: bench/startup.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo 'int main() { return 0; }' >"$work/main.cpp"
modelling="-lTKernel -lTKMath -lTKG2d -lTKG3d -lTKGeomBase -lTKBRep -lTKGeomAlgo -lTKTopAlgo -lTKPrim
           -lTKBO -lTKBool -lTKFillet -lTKOffset -lTKShHealing -lTKMesh"
g++ -O1 "$work/main.cpp" -o "$work/nothing"
# shellcheck disable=SC2086
g++ -O1 "$work/main.cpp" -o "$work/modelling" -Wl,--no-as-needed $modelling
# shellcheck disable=SC2086
g++ -O1 "$work/main.cpp" -o "$work/with-exchange" -Wl,--no-as-needed $modelling -lTKSTEP -lTKSTL -lTKXSBase
hyperfine -N --warmup 5 --runs 40 --export-markdown "$work/startup.md" \
    -n 'ducthost --help' "$build/bin/ducthost --help" \
    -n 'empty program' "$work/nothing" \
    -n 'empty, modelling libraries' "$work/modelling" \
    -n 'empty, modelling and exchange libraries' "$work/with-exchange"
cat "$work/startup.md"
