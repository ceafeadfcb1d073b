#!/usr/bin/env python3
"""Checks every quoted include of the checkout against the layering that docs/layering.txt keeps,
and that only the test folders it names call the setters of the shipped libraries' test hooks.

Usage: check_layering.py CHECKOUT. Prints one line per include that the layering does not allow
and per call of a test hook's setter outside those folders, and exits 1 if there is any; 0
otherwise.
"""
import os
import re
import sys

SKIPPED = {'.git', 'node_modules'}


def read_layering(path):
    private, allowed, hooks = None, {}, {}
    for line in open(path, encoding='utf-8'):
        line = line.strip()
        if not line or line.startswith('#'):
            continue
        key, _, rest = line.partition(':')
        if key == 'private':
            private = re.compile(rest.strip())
        elif key.startswith('test-hook-'):
            hooks[key[len('test-hook-'):]] = rest.split()
        else:
            allowed[key.strip()] = set(rest.split())
    return private, allowed, hooks


def hook_calls(source, text, hooks):
    """The calls of a test hook's setter in `source` (comments aside), unless it is a hook unit or
    a test folder's."""
    if os.path.splitext(source)[0] in hooks['units']:
        return []
    if any(source.startswith(f + '/') for f in hooks['callers']):
        return []
    setter = re.compile(r'\b(' + '|'.join(hooks['setters']) + r')\s*\(')
    return [f'{source}:{number}: calls the test hook {m.group(1)}'
            for number, line in enumerate(text.splitlines(), 1)
            for m in setter.finditer(line.split('//')[0])]


def folder_of(path, folders):
    best = None
    for f in folders:
        if (path == f or path.startswith(f + '/')) and (best is None or len(f) > len(best)):
            best = f
    return best


def sources(root):
    for here, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d not in SKIPPED and not d.startswith('build')]
        for name in files:
            if name.endswith(('.cpp', '.h')):
                yield os.path.relpath(os.path.join(here, name), root)


def resolve(root, source, include):
    for base in (os.path.dirname(source), '', 'host', 'tests/support', 'tools/ducthost'):
        candidate = os.path.normpath(os.path.join(base, include))
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def main():
    root = sys.argv[1]
    private, allowed, hooks = read_layering(os.path.join(root, 'docs', 'layering.txt'))
    folders = list(allowed)
    problems = []
    for source in sorted(sources(root)):
        src = folder_of(source, folders)
        if src is None:
            problems.append(f'{source}: its folder is not in docs/layering.txt')
            continue
        text = open(os.path.join(root, source), encoding='utf-8', errors='replace').read()
        problems += hook_calls(source, text, hooks)
        for number, line in enumerate(text.splitlines(), 1):
            match = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
            if not match:
                continue
            target = resolve(root, source, match.group(1))
            if target is None:
                continue   # a generated or system header
            dst = folder_of(target, folders)
            where = f'{source}:{number}: includes {target}'
            if dst is None:
                problems.append(f'{where}, whose folder is not in docs/layering.txt')
            elif dst != src and dst not in allowed[src]:
                problems.append(f'{where}: {src} may not include {dst}')
            elif (target.startswith('host/') and private.search(target[len('host/'):])
                  and not src.startswith('host/') and 'host-private' not in allowed[src]):
                problems.append(f'{where}: a private host header')
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
