# SPDX-License-Identifier: LicenseRef-Orvelina
# What an installation holds besides the program and its data (installed by
# their folders): the desktop entry, its icon and the manual page; and the
# Debian package of it all, made by CPack (scripts/package).

if(NOT TARGET orvelina)
  return()
endif()

install(FILES ${PROJECT_SOURCE_DIR}/data/escritorio/orvelina.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/escritorio/orvelina.svg DESTINATION share/icons/hicolor/scalable/apps)

set(ORV_MANUAL ${PROJECT_BINARY_DIR}/manual/orvelina.1.gz)
add_custom_command(OUTPUT ${ORV_MANUAL}
  COMMAND ${CMAKE_COMMAND} -DPROGRAMA=$<TARGET_FILE:orvelina> -DVERSION=${PROJECT_VERSION} -DSALIDA=${ORV_MANUAL}
          -P ${PROJECT_SOURCE_DIR}/cmake/PaginaManual.cmake
  DEPENDS orvelina ${PROJECT_SOURCE_DIR}/cmake/PaginaManual.cmake
  COMMENT "Manual page from orvelina --help"
  VERBATIM)
add_custom_target(manual ALL DEPENDS ${ORV_MANUAL})
install(FILES ${ORV_MANUAL} DESTINATION share/man/man1)

# The package: the library packages come from the links of the program and
# of its modules (dpkg-shlibdeps; the signing module brings xmlsec1, libxml2
# and OpenSSL); the list below is what it loads or runs without linking
# it: the libraries it loads at their first use (libcurl, libqrencode,
# libxlsxwriter, Qt's print support), the SQL drivers and the ODBC drivers its data sources name (SQLite3,
# PostgreSQL Unicode), the print command "lp", the toolkit's Spanish texts,
# the icon theme (SVG icons), and the fonts
# the printed documents name (Arial, Courier New and Times New Roman map to
# Liberation Sans, Mono and Serif; DejaVu Sans). Nothing to build or test
# with, and no database server: a workstation reaches the office's server.
# The opener of files and links (xdg-open) comes with every desktop; asked for
# here, its recommended packages would bring the C preprocessor along.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvelina)
set(CPACK_PACKAGE_VENDOR Vexmundal)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Facturación electrónica del transporte internacional por carretera")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER Vexmundal)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The folders the packaging makes are 755 whatever the umask of whoever runs
# it (002 for a user with a group of their own): dpkg creates them so.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6sql6-sqlite, libqt6sql6-psql, libqt6sql6-odbc, unixodbc, odbcinst, libsqliteodbc, odbc-postgresql, \
cups-client, qt6-translations-l10n, breeze-icon-theme, libqt6svg6, libcurl4, libqrencode4, libxlsxwriter4, libqt6printsupport6, \
fonts-liberation2 | fonts-liberation, fonts-dejavu-core")
include(CPack)

# The packaging checked on every test run, on the program of this build (no
# optimised build of its own): the control file's dependencies and the
# package's contents.
add_test(NAME paquete_debian
         COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/package --from-build ${PROJECT_BINARY_DIR}
                 --output ${PROJECT_BINARY_DIR}/paquete)
set_tests_properties(paquete_debian PROPERTIES TIMEOUT 300)
# The build folder named as the README's command is typed, relative to the
# folder it is run from.
add_test(NAME paquete_debian_carpeta_relativa
         COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/package --from-build . --output paquete-relativa
         WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
set_tests_properties(paquete_debian_carpeta_relativa PROPERTIES TIMEOUT 300)
# Packaged by a user whose umask lets the group write (002), the package still
# makes no folder its group may write.
add_test(NAME paquete_debian_umask_de_grupo
         COMMAND bash -c "umask 002 && exec bash \"$0\" --from-build \"$1\" --output \"$2\""
                 ${PROJECT_SOURCE_DIR}/scripts/package ${PROJECT_BINARY_DIR} ${PROJECT_BINARY_DIR}/paquete-umask)
set_tests_properties(paquete_debian_umask_de_grupo PROPERTIES TIMEOUT 300)
# The check itself refuses a compiler, a server, a test or development
# package, and a missing or foreign file.
add_test(NAME paquete_debian_revision
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/paquete/revision.sh ${PROJECT_SOURCE_DIR})
# Packaging a build folder builds nothing there: the other tests run its
# programs meanwhile.
add_test(NAME paquete_debian_desde_construido
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/paquete/desde_construido.sh ${PROJECT_SOURCE_DIR})
