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
# Labo needs the short-date style dd/MM/yyyy. When the session's own locale
# writes dates otherwise, start it with French dates so that it runs.
effective=${LC_ALL:-${LC_TIME:-${LANG:-C}}}
case "$effective" in
  fr_FR*|fr_BE*|fr_LU*|en_GB*|en_IE*) ;;
  *)
    echo "Style de date de la session ($effective) incompatible : Labo démarre avec les dates françaises."
    if [ -n "${LC_ALL:-}" ]; then export LC_ALL=fr_FR.UTF-8; else export LC_TIME=fr_FR.UTF-8; fi
    ;;
esac
cd "$dest"
exec ./Labo
