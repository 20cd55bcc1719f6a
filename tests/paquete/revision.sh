#!/usr/bin/env bash
# The package check of scripts/package refuses what a workstation must not
# get: packages made here from a correct layout, each with one fault.
#   revision.sh SOURCE_DIR
set -euo pipefail
raiz=$1
trabajo=$(mktemp -d "${TMPDIR:-/tmp}/orvelina-revision.XXXXXX")
trap 'rm -rf "$trabajo"' EXIT
fallas=0

depende="libqt6sql6-sqlite, libqt6sql6-psql, libqt6sql6-odbc, unixodbc, odbcinst, libsqliteodbc, odbc-postgresql, \
cups-client, qt6-translations-l10n, fonts-liberation2 | fonts-liberation, fonts-dejavu-core, libc6 (>= 2.34), \
libcurl4, libqrencode4, libxlsxwriter4, libqt6printsupport6, libxmlsec1-openssl (>= 1.2.35), libxml2 (>= 2.9.14)"

# armo NAME DEPENDS [FILE-TO-LEAVE-OUT] [EXTRA-FILE] [PATH-THE-GROUP-MAY-WRITE] -> the package's path
armo() {
  local d=$trabajo/$1
  mkdir -p "$d/DEBIAN"
  printf 'Package: orvelina\nVersion: 1.0.0\nArchitecture: amd64\nMaintainer: Vexmundal\nDescription: prueba\nDepends: %s\n' "$2" \
    >"$d/DEBIAN/control"
  local f
  for f in usr/bin/orvelina usr/share/applications/orvelina.desktop usr/share/icons/hicolor/scalable/apps/orvelina.svg \
           usr/share/man/man1/orvelina.1.gz usr/share/orvelina/lineas.txt usr/share/orvelina/factura.rtf \
           usr/share/orvelina/recibo.rtf usr/lib/orvelina/liborvelina_pdf.so usr/lib/orvelina/liborvelina_firma.so \
           ${4:-}; do
    mkdir -p "$d/$(dirname "$f")"
    echo x >"$d/$f"
  done
  for f in "$raiz"/data/plantillas/*; do
    mkdir -p "$d/usr/share/orvelina/plantillas"
    cp "$f" "$d/usr/share/orvelina/plantillas/"
  done
  [ -z "${3:-}" ] || rm "$d/$3"
  # Folders 755 and files 644 whatever the umask of the run.
  chmod -R go-w "$d"
  [ -z "${5:-}" ] || chmod g+w "$d/$5"
  dpkg-deb --root-owner-group -Zgzip --build "$d" "$trabajo/$1.deb" >/dev/null
  echo "$trabajo/$1.deb"
}

# caso NAME EXPECTED(ok|refused) TEXT-OF-THE-REFUSAL DEPENDS [LEFT-OUT] [EXTRA] [GROUP-WRITABLE]
caso() {
  local nombre=$1 esperado=$2 texto=$3
  shift 3
  local deb salida codigo=0
  deb=$(armo "$nombre" "$@")
  salida=$(bash "$raiz/scripts/package" --check "$deb" 2>&1) || codigo=$?
  if [ "$esperado" = ok ] && [ "$codigo" -ne 0 ]; then
    echo "$nombre: refused a correct package: $salida"; fallas=$((fallas + 1))
  elif [ "$esperado" != ok ] && { [ "$codigo" -eq 0 ] || ! grep -qF "$texto" <<<"$salida"; }; then
    echo "$nombre: expected a refusal naming \"$texto\", got ($codigo): $salida"; fallas=$((fallas + 1))
  fi
}

caso correcto ok "" "$depende"
caso compilador refused "g++" "$depende, g++ (>= 4:12)"
caso compilador_alternativa refused "clang-14" "$depende, gcc | clang-14"
caso servidor refused "postgresql-15" "$depende, postgresql-15"
caso pruebas refused "libgtest-dev" "$depende, libgtest-dev"
caso desarrollo refused "qt6-base-dev" "$depende, qt6-base-dev"
caso sin_fuentes refused "Liberation" "${depende/fonts-liberation2 | fonts-liberation, /}"
caso sin_odbc refused "odbc-postgresql" "${depende/odbc-postgresql, /}"
caso sin_curl refused "libcurl4" "${depende/libcurl4, /}"
caso sin_planillas refused "libxlsxwriter4" "${depende/, libxlsxwriter4/}"
caso sin_impresoras refused "libqt6printsupport6" "${depende/, libqt6printsupport6/}"
caso sin_lector_pdf refused "liborvelina_pdf.so" "$depende" usr/lib/orvelina/liborvelina_pdf.so
caso sin_modulo_firma refused "liborvelina_firma.so" "$depende" usr/lib/orvelina/liborvelina_firma.so
caso sin_xmlsec refused "libxmlsec1-openssl" "${depende/, libxmlsec1-openssl (>= 1.2.35)/}"
caso sin_escritorio refused "orvelina.desktop" "$depende" usr/share/applications/orvelina.desktop
caso sin_plantilla refused "efactura.fr3" "$depende" usr/share/orvelina/plantillas/efactura.fr3
caso sin_programa refused "/usr/bin/orvelina" "$depende" usr/bin/orvelina
caso programa_de_prueba refused "test_app" "$depende" "" usr/bin/test_app
# Installed by root, a folder or file its group may write lets others change
# the program's modules or templates.
caso carpeta_escribible refused "./usr/share/orvelina/" "$depende" "" "" usr/share/orvelina
caso archivo_escribible refused "./usr/lib/orvelina/liborvelina_firma.so" "$depende" "" "" \
  usr/lib/orvelina/liborvelina_firma.so
[ "$fallas" -eq 0 ]
