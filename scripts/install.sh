#!/usr/bin/env bash
# Lays out a program folder from a build.
#   new folder:      the four programs side by side, the empty database
#                    "Copie de Labo.mdb" and the icons (the installed state:
#                    the first start of Labo puts the database in place and
#                    parks Nivor in "Sauvegarde");
#   existing folder: the programs and icons are replaced; Nivor goes straight
#                    to "Sauvegarde" unless an update is under way; database
#                    and settings files are never touched.
# Nothing here writes the update's mark (".Mise à jour en cours", left only by
# the doctor's update command): the user's own "Labo.mdb" copied into a new
# folder beside the shipped copy and Nivor is started as it is, never merged.
# Every time: the start script "start-labo.sh" beside the programs, and the
# entry of the user's applications menu that runs it
# (${XDG_DATA_HOME:-~/.local/share}/applications/quorvel-labo.desktop).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
dest=$2
mkdir -p "$dest"
fresh=1
for f in Labo.mdb "Copie de Labo.mdb" CheminBase.cfg Labo Sauvegarde; do
  [ -e "$dest/$f" ] && fresh=0
done

put() { # put <program> <folder>: replace through a temporary name
  install -m 0755 "$build/bin/$1" "$2/.$1.new"
  mv -f "$2/.$1.new" "$2/$1"
}

for prog in Labo Alerte Utile Nivor; do
  if [ ! -x "$build/bin/$prog" ]; then
    echo "Pas encore construit : $prog"
    continue
  fi
  if [ "$prog" = Nivor ] && [ $fresh -eq 0 ] && [ ! -e "$dest/Nivor" ]; then
    mkdir -p "$dest/Sauvegarde"
    put Nivor "$dest/Sauvegarde"
  else
    put "$prog" "$dest"
  fi
done
if [ -d "$build/bin/icones" ]; then
  mkdir -p "$dest/icones"
  cp -f "$build/bin/icones/"* "$dest/icones/" 2>/dev/null || true
fi
if [ $fresh -eq 1 ] && [ -f "$build/bin/Copie de Labo.mdb" ]; then
  install -m 0660 "$build/bin/Copie de Labo.mdb" "$dest/Copie de Labo.mdb"
fi

install -m 0755 "$here/start-labo.sh" "$dest/.start-labo.sh.new"
mv -f "$dest/.start-labo.sh.new" "$dest/start-labo.sh"

# The applications menu's entry. Values are desktop-entry strings (a
# backslash doubled); Exec's argument is also quoted, with the characters
# reserved inside quotes escaped and "%" doubled.
string() { local s=${1//\\/\\\\}; printf '%s' "${s//$'\n'/\\n}"; }
argument() {
  local s=$1
  s=${s//\\/\\\\}; s=${s//\"/\\\"}; s=${s//\`/\\\`}; s=${s//\$/\\\$}; s=${s//%/%%}
  string "\"$s\""
}
folder=$(cd "$dest" && pwd)
apps="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$apps"
entry="$apps/quorvel-labo.desktop"
{
  echo "[Desktop Entry]"
  echo "Type=Application"
  echo "Name=Quorvel"
  echo "GenericName=Gestion de la visite médicale"
  echo "Comment=Laboratoires, visiteurs médicaux, rendez-vous et agenda du cabinet"
  echo "Exec=$(argument "$folder/start-labo.sh")"
  echo "Path=$(string "$folder")"
  if [ -f "$folder/icones/Med.ico" ]; then echo "Icon=$(string "$folder/icones/Med.ico")"; fi
  echo "Terminal=false"
  echo "Categories=Office;MedicalSoftware;"
} >"$entry.new"
mv -f "$entry.new" "$entry"
