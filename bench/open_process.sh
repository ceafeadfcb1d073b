#!/usr/bin/env bash
# The open as a whole process against a plain C read of the same file: `ducthost info` of
# make_drawing drawings, less `ducthost --version` (start-up), over a program that reads the file
# into a malloc'd buffer and copies it once, all in one hyperfine call per size (median wall times).
# Usage: bench/open_process.sh [BUILD_DIR...] [-- FITTINGS...] (default build, 10000 and 100000).
# Several build folders, say one before and one after a change, are measured in the same call.
set -euo pipefail
builds=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do builds+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
sizes=("$@")
[ ${#builds[@]} -eq 0 ] && builds=(build)
[ ${#sizes[@]} -eq 0 ] && sizes=(10000 100000)
for b in "${builds[@]}"; do
    [ -x "$b/bin/ducthost" ] || { echo "open_process.sh: no $b/bin/ducthost (build it first)" >&2; exit 2; }
done
command -v hyperfine >/dev/null || { echo "open_process.sh: needs hyperfine (apt-get install hyperfine)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/read_copy.c" <<'C'
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
int main(int argc, char** argv)
{
    struct stat st;
    int fd = argc > 1 ? open(argv[1], O_RDONLY) : -1;
    if (fd < 0 || fstat(fd, &st) != 0)
        return 1;
    size_t size = (size_t)st.st_size, got = 0;
    char* a = malloc(size + 1);
    char* b = malloc(size + 1);
    while (got < size) {
        ssize_t n = read(fd, a + got, size - got);
        if (n <= 0)
            return 1;
        got += (size_t)n;
    }
    memcpy(b, a, size);
    return b[size / 2] == 1 && b[0] == 2;
}
C
cc -O2 "$work/read_copy.c" -o "$work/read_copy"
median() { python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["results"]; print(" ".join(str(x["median"]) for x in r))' "$1"; }
for n in "${sizes[@]}"; do
    "${builds[0]}/bin/make_drawing" "$n" "$work/d$n.drw" >/dev/null
    runs=15
    [ "$n" -ge 100000 ] && runs=7
    commands=(-n "read and copy" "$work/read_copy $work/d$n.drw")
    for b in "${builds[@]}"; do
        commands+=(-n "info ($b)" "$b/bin/ducthost info $work/d$n.drw" -n "start-up ($b)" "$b/bin/ducthost --version")
    done
    hyperfine -N -w 2 -r "$runs" --export-json "$work/r$n.json" "${commands[@]}" >/dev/null
    read -r -a m <<<"$(median "$work/r$n.json")"
    for i in "${!builds[@]}"; do
        python3 -c 'import sys; r,i,v=map(float,sys.argv[1:4]); print(f"{sys.argv[4]}: {int(sys.argv[5]):,} fittings: info {i:.3f} s, --version {v:.3f} s, read and copy {r:.3f} s: {(i-v)/r:.2f} x")' \
            "${m[0]}" "${m[$((1 + 2 * i))]}" "${m[$((2 + 2 * i))]}" "${builds[$i]}" "$n"
    done
    rm -f "$work/d$n.drw"
done
