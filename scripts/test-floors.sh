#!/usr/bin/env bash
# Each floor of the tree only looks down: engine/ sees nothing of the game, the programs or the tests;
# Classes/ sees no SDL, tests or programs; Classes/artemis/ sees only itself and the C++ library;
# inside Classes/, artemis and data < player < platform < Game and ui.
# Fails naming each include that runs up a floor. First proves on a small tree that it catches them.
set -euo pipefail
cd "$(dirname "$0")/.."

check() { # root -> prints one line per include that breaks a floor; status 1 when there is any
  python3 - "$1" <<'PY'
import os, re, sys

root = sys.argv[1]
include = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
sources = ('.h', '.hpp', '.cpp', '.cc', '.inl')

def landing(path, name, quoted):
    """The tree file an include reaches, as the compiler's roots would find it, or None (a library)."""
    tries = [os.path.join(os.path.dirname(path), name)] if quoted else []
    tries += [name, os.path.join('Classes', name), os.path.join('tests/support', name)]
    for t in tries:
        t = os.path.normpath(t)
        if not t.startswith('..') and os.path.isfile(os.path.join(root, t)):
            return t
    return None

def under(path, *dirs):
    return any(path == d or path.startswith(d + '/') for d in dirs)

# Inside the game: the entity world and the data at the bottom, then the player's record, the
# platform services, and the round with its screens (the scene and its HUD call each other by name).
GAME_FLOORS = {'artemis': 0, 'data': 0, 'player': 1, 'platform': 2, 'Game': 3, 'ui': 3}

def game_floor(path):
    parts = path.split('/')
    return GAME_FLOORS.get(parts[1], 0) if len(parts) > 2 else 0

def broken(path, name, quoted):
    target = landing(path, name, quoted)
    if under(path, 'engine'):
        if target and under(target, 'Classes', 'desktop', 'tests', 'bench', 'android', 'tools'):
            return 'engine/ knows nothing of the game, the programs or the tests'
    elif under(path, 'Classes/artemis'):
        if target:
            if not under(target, 'Classes/artemis'):
                return 'the entity system depends on nothing but itself and the C++ library'
        elif quoted or '.' in name or '/' in name:
            # The C++ library's headers are bare names (<vector>, <cstdint>); anything else is not it.
            return 'the entity system depends on nothing but itself and the C++ library'
    elif under(path, 'Classes'):
        if re.search(r'(^|/)SDL', name):
            return 'the game talks to the engine, never to SDL'
        if target and under(target, 'desktop', 'tests', 'bench', 'android', 'tools'):
            return 'the game knows nothing of the programs or the tests'
        if target and under(target, 'Classes') and game_floor(target) > game_floor(path):
            return 'inside the game each floor looks down: artemis, data < player < platform < Game, ui'
    return None

found = 0
for top in ('engine', 'Classes'):
    for dirpath, _, files in os.walk(os.path.join(root, top)):
        for f in sorted(files):
            if not f.endswith(sources):
                continue
            full = os.path.join(dirpath, f)
            path = os.path.relpath(full, root)
            with open(full, encoding='utf-8', errors='replace') as src:
                for number, line in enumerate(src, 1):
                    m = include.match(line)
                    if not m:
                        continue
                    why = broken(path, m.group(2), m.group(1) == '"')
                    if why:
                        print(f'{path}:{number}: {m.group(0).strip()}: {why}')
                        found += 1
sys.exit(1 if found else 0)
PY
}

# A small tree with one of each fault, and includes that are fine beside them.
fixture=$(mktemp -d)
trap 'rm -rf "$fixture"' EXIT
mkdir -p "$fixture"/{engine/base,Classes/ui,Classes/artemis,Classes/data,Classes/player,Classes/platform,Classes/Game,desktop,tests/support}
touch "$fixture"/engine/base/Log.h "$fixture"/Classes/ui/Menu.h "$fixture"/Classes/artemis/Bag.h \
  "$fixture"/desktop/Flags.h "$fixture"/tests/support/Round.h "$fixture"/Classes/data/Table.h \
  "$fixture"/Classes/platform/Bridge.h "$fixture"/Classes/Game/Scene.h
printf '#include "engine/base/Log.h"\n#include "Log.h"\n#include <SDL.h>\n#include "ui/Menu.h"\n#include "../../tests/support/Round.h"\n' \
  >"$fixture"/engine/base/Log.cpp
printf '#include "engine/base/Log.h"\n#include "artemis/Bag.h"\n#include <SDL2/SDL_render.h>\n#include "desktop/Flags.h"\n#include "Round.h"\n' \
  >"$fixture"/Classes/ui/Menu.cpp
printf '#include "Bag.h"\n#include <vector>\n#include <cstdint>\n#include "ui/Menu.h"\n#include <box2d/box2d.h>\n#include "engine/base/Log.h"\n' \
  >"$fixture"/Classes/artemis/World.cpp
printf '#include "artemis/Bag.h"\n#include "ui/Menu.h"\n#include "Table.h"\n' >"$fixture"/Classes/data/Table.cpp
printf '#include "data/Table.h"\n#include "platform/Bridge.h"\n#include "Game/Scene.h"\n' >"$fixture"/Classes/player/Save.cpp
printf '#include "ui/Menu.h"\n#include "platform/Bridge.h"\n' >"$fixture"/Classes/Game/Scene.cpp
expected=$'Classes/artemis/World.cpp:4\nClasses/artemis/World.cpp:5\nClasses/artemis/World.cpp:6\nClasses/data/Table.cpp:2\nClasses/player/Save.cpp:2\nClasses/player/Save.cpp:3\nClasses/ui/Menu.cpp:3\nClasses/ui/Menu.cpp:4\nClasses/ui/Menu.cpp:5\nengine/base/Log.cpp:4\nengine/base/Log.cpp:5'
got=$(check "$fixture" | cut -d: -f1,2 | sort || true)
if [ "$got" != "$expected" ]; then
  echo "test-floors: the check itself is wrong on its sample tree; it reported:"; echo "$got"; exit 1
fi

if ! check .; then
  echo "test-floors: includes above run up a floor (see the README of each top folder)"; exit 1
fi
echo "test-floors: every include looks down"
