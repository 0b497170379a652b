#!/usr/bin/env python3
"""Include loops between the units of the source tree, and includes that break a folder's rooms.

A unit is a header and its source file (gif/gif_image.h and gif/gif_image.cpp). Unit A uses unit B
when a file of A includes B's header, so A.cpp including B.h while B.cpp includes A.h is a loop,
as well as headers that include each other. Includes are followed across folders: a name is looked
up from the repository root ("gamedb/store/game_database.h"), then from the including file's folder
and each folder above it ("rules.h" in engine/core/, "egdb/egdb.h" in engine/egdb/); names found
nowhere in the folders read (system and library headers) are left out.

A folder with a file "rooms.txt" is divided into rooms, its subfolders. Each line of that file
names a room and, after a colon, the rooms its files may include besides their own, lower rooms
only ("*": any room); "#" begins a comment. Every source file of such a folder must lie in a
listed room, an include from one room to another must be allowed there, and the rooms themselves
must not reach one another in a loop.

Prints each group of units that reach one another, with the includes that tie it, and each
include that breaks a room rule; exits 1 when there is any.

usage: scripts/include_loops.py [folder...]   (from the repository root; default: every source
folder)
"""
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)\.(h|hpp)"')
SOURCE_EXTENSIONS = ('.h', '.hpp', '.cpp', '.c')
SOURCE_FOLDERS = ['platform', 'rules', 'gamedb', 'gif', 'app', 'engine', 'edbforge', 'tools', 'tests',
                  'bench']
ROOMS_FILE = 'rooms.txt'


def source_files(folders):
    """Every source file below the folders, as paths from the root with "/"."""
    files = []
    for folder in folders:
        for top, dirs, names in os.walk(folder):
            dirs.sort()
            for name in sorted(names):
                if os.path.splitext(name)[1] in SOURCE_EXTENSIONS:
                    files.append(os.path.normpath(os.path.join(top, name)).replace(os.sep, '/'))
    return files


def includes(path):
    """The quoted includes of a file: (included name without extension, extension)."""
    found = []
    with open(path, encoding='utf-8', errors='replace') as f:
        for line in f:
            m = INCLUDE.match(line)
            if m:
                found.append((m.group(1), m.group(2)))
    return found


def resolve(name, ext, including, known):
    """The unit an include names, or None when it is none of the files read."""
    folder = os.path.dirname(including)
    candidates = [name]
    while True:
        candidates.append(os.path.normpath(os.path.join(folder, name)).replace(os.sep, '/'))
        if not folder:
            break
        folder = os.path.dirname(folder)
    for c in candidates:
        if c + '.' + ext in known:
            return c
    return None


def read_units(files):
    """unit -> {used unit: [the file that includes it, ...]} over all the files."""
    known = set(files)
    uses = defaultdict(lambda: defaultdict(list))
    for path in files:
        unit = os.path.splitext(path)[0]
        uses[unit]  # a unit that includes nothing is still one
        for name, ext in includes(path):
            used = resolve(name, ext, path, known)
            if used and used != unit:
                uses[unit][used].append(path)
    return uses


def loops(uses):
    """The strongly connected groups of more than one unit (Tarjan), each sorted."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in uses.get(v, {}):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in sorted(uses):
        if v not in index:
            visit(v)
    return groups


def read_rooms(path):
    """room -> set of rooms it may include ('*' for any), in the file's order; or an error text."""
    rooms = {}
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            room, colon, allowed = line.partition(':')
            room = room.strip()
            if not colon or not room or room in rooms:
                return None, '%s:%d: expected "room: lower rooms", each room once' % (path, number)
            rooms[room] = set(allowed.split())
    for room, allowed in rooms.items():
        unknown = allowed - set(rooms) - {'*'}
        if unknown:
            return None, '%s: %s may include %s, which is no room' % (path, room, ' '.join(sorted(unknown)))
    return rooms, None


def room_faults(folder, rooms, files, uses):
    """Each file outside the rooms and each include that breaks the rules, as lines of text."""
    faults = []
    # The rules themselves: no room may reach back to itself.
    graph = {r: {a for a in allowed if a != '*'} for r, allowed in rooms.items()}
    for group in loops(graph):
        faults.append('rooms of %s reach one another: %s' % (folder, ' '.join(group)))
    prefix = folder + '/'

    def room_of(path):
        rest = path[len(prefix):]
        return rest.split('/', 1)[0] if '/' in rest else None

    for path in files:
        if path.startswith(prefix) and room_of(path) not in rooms:
            faults.append('%s is in no room of %s (%s)' % (path, folder, ROOMS_FILE))
    for unit, used_units in sorted(uses.items()):
        if not unit.startswith(prefix):
            continue
        room = room_of(unit)
        if room not in rooms:
            continue
        for used, paths in sorted(used_units.items()):
            if not used.startswith(prefix):
                continue
            other = room_of(used)
            if other == room or other not in rooms:
                continue
            if other not in rooms[room] and '*' not in rooms[room]:
                for p in sorted(set(paths)):
                    faults.append('%s includes %s.h: room %s may not include room %s' % (p, used, room, other))
    return faults


def main(folders):
    folders = [f.rstrip('/') for f in folders]
    files = source_files(folders)
    uses = read_units(files)
    found = 0
    for group in loops(uses):
        found += 1
        print('loop: %s' % ' '.join(group))
        members = set(group)
        for unit in group:
            for used, paths in sorted(uses[unit].items()):
                if used in members:
                    print('    %s includes %s.h' % (', '.join(sorted(set(paths))), used))
    checked = []
    for top in folders:
        for dirpath, dirs, names in os.walk(top):
            dirs.sort()
            if ROOMS_FILE not in names:
                continue
            folder = os.path.normpath(dirpath).replace(os.sep, '/')
            rooms, error = read_rooms(os.path.join(dirpath, ROOMS_FILE))
            faults = [error] if error else room_faults(folder, rooms, files, uses)
            for line in faults:
                print(line)
            found += len(faults)
            checked.append(folder)
    if not found:
        print('no include loop in %s%s' % (' '.join(folders),
                                          '; rooms kept in ' + ' '.join(checked) if checked else ''))
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:] or SOURCE_FOLDERS))
