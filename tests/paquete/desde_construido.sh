#!/usr/bin/env bash
# The packaging of a build folder (scripts/package --from-build) builds
# nothing in it: the other tests run the programs of that folder at the same
# time, and a program relinked under them fails to start. Here the build
# tools only leave a mark; the folder holds a program and a manual page, as a
# build leaves them.
#   desde_construido.sh SOURCE_DIR
set -euo pipefail
raiz=$1
trabajo=$(mktemp -d "${TMPDIR:-/tmp}/orvelina-desde-construido.XXXXXX")
trap 'rm -rf "$trabajo"' EXIT
fallas=0

herramientas=$trabajo/herramientas
mkdir -p "$herramientas"
for h in cmake ninja make cpack; do
  printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 1\n' "$h" "$trabajo/llamados" >"$herramientas/$h"
  chmod +x "$herramientas/$h"
done

construido=$trabajo/build
mkdir -p "$construido/src/app" "$construido/manual"
printf '#!/bin/sh\nexit 0\n' >"$construido/src/app/orvelina"
chmod +x "$construido/src/app/orvelina"
: >"$construido/CPackConfig.cmake"
echo pagina | gzip >"$construido/manual/orvelina.1.gz"

# cpack here fails, so the script ends there; only what it ran before counts.
PATH=$herramientas:$PATH bash "$raiz/scripts/package" --from-build "$construido" --output "$trabajo/salida" \
  >/dev/null 2>&1 || true
construyo=$(grep -Ev '^cpack ' "$trabajo/llamados" 2>/dev/null || true)
if [ -n "$construyo" ]; then
  echo "the packaging built in the build folder: $construyo"; fallas=$((fallas + 1))
fi
grep -q '^cpack ' "$trabajo/llamados" 2>/dev/null || { echo "the packaging never reached CPack"; fallas=$((fallas + 1)); }

# A folder without its manual page is refused, saying so, instead of being
# completed.
rm "$construido/manual/orvelina.1.gz"
: >"$trabajo/llamados"
codigo=0
salida=$(PATH=$herramientas:$PATH bash "$raiz/scripts/package" --from-build "$construido" 2>&1) || codigo=$?
if [ "$codigo" -eq 0 ] || ! grep -qF "manual/orvelina.1.gz" <<<"$salida"; then
  echo "a build folder without the manual page: expected a refusal naming it, got ($codigo): $salida"
  fallas=$((fallas + 1))
fi
if [ -s "$trabajo/llamados" ]; then
  echo "a build folder without the manual page ran: $(cat "$trabajo/llamados")"; fallas=$((fallas + 1))
fi
[ "$fallas" -eq 0 ]
