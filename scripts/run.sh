#!/usr/bin/env bash
# Builds the programs, installs them into a program folder and starts Labo.
#   QUORVEL_DIR   the program folder (default: ~/Quorvel)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/deps.sh"
build="$here/build-release"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_TESTS=OFF >/dev/null
cmake --build "$build" --parallel
dest="${QUORVEL_DIR:-$HOME/Quorvel}"
"$here/scripts/install.sh" "$build" "$dest"
if [ ! -x "$dest/Labo" ]; then
  echo "Le programme principal Labo n'est pas encore construit : rien à lancer."
  exit 0
fi
# As the applications menu starts it: from its folder, with French dates when
# the session writes dates otherwise.
exec "$dest/start-labo.sh"
