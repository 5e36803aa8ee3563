#!/bin/sh
# Starts Labo from its program folder (where this script is installed), as
# the desktop's applications menu does. Labo needs the short-date style
# dd/MM/yyyy: when the session's locale writes dates otherwise (an English or
# C session), Labo starts with French dates.
cd "$(dirname "$0")" || exit 1
effective=${LC_ALL:-${LC_TIME:-${LANG:-C}}}
case "$effective" in
  fr_FR*|fr_BE*|fr_LU*|en_GB*|en_IE*) ;;
  *)
    echo "Style de date de la session ($effective) incompatible : Labo démarre avec les dates françaises."
    if [ -n "${LC_ALL:-}" ]; then
      LC_ALL=fr_FR.UTF-8
      export LC_ALL
    else
      LC_TIME=fr_FR.UTF-8
      export LC_TIME
    fi
    ;;
esac
exec ./Labo
