#!/usr/bin/env bash
# Lays out a program folder from a build: the four programs side by side and,
# on a new folder, the empty database "Copie de Labo.mdb". On an existing
# folder only the programs are replaced; database files are never touched.
set -euo pipefail
build=$1
dest=$2
mkdir -p "$dest"
fresh=1
[ -e "$dest/Labo.mdb" ] || [ -e "$dest/CheminBase.cfg" ] || [ -e "$dest/Labo" ] && fresh=0
for prog in Labo Nivor Alerte Utile; do
  if [ -x "$build/bin/$prog" ]; then
    install -m 0755 "$build/bin/$prog" "$dest/$prog.new"
    mv -f "$dest/$prog.new" "$dest/$prog"
  else
    echo "Pas encore construit : $prog"
  fi
done
if [ -f "$build/bin/Copie de Labo.mdb" ] && [ $fresh -eq 1 ] && [ ! -e "$dest/Copie de Labo.mdb" ]; then
  install -m 0660 "$build/bin/Copie de Labo.mdb" "$dest/Copie de Labo.mdb"
fi
