# SPDX-License-Identifier: LicenseRef-Orvelina
# Writes the program's manual page, gzipped, from its own help texts, so that
# the page never says other than "orvelina --help".
#   cmake -DPROGRAMA=<orvelina> -DVERSION=<x.y.z> -DSALIDA=<orvelina.1.gz> -P PaginaManual.cmake

function(texto_de_ayuda variable)
  execute_process(COMMAND ${PROGRAMA} ${ARGN} OUTPUT_VARIABLE texto RESULT_VARIABLE codigo)
  if(NOT codigo EQUAL 0)
    message(FATAL_ERROR "${PROGRAMA} ${ARGN} terminó con ${codigo}")
  endif()
  # roff: a backslash is written \e; a line starting with a dot or an
  # apostrophe would be a request.
  string(REPLACE "\\" "\\e" texto "${texto}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" texto "${texto}")
  set(${variable} "${texto}" PARENT_SCOPE)
endfunction()

texto_de_ayuda(ayuda --help)
texto_de_ayuda(ayuda_servidor --preparar-servidor --help)

get_filename_component(carpeta ${SALIDA} DIRECTORY)
get_filename_component(nombre ${SALIDA} NAME_WLE)
set(pagina ${carpeta}/${nombre})
file(WRITE ${pagina}
".TH ORVELINA 1 \"\" \"Orvelina ${VERSION}\" \"Facturación Orvelina\"
.SH NOMBRE
orvelina \\- facturación electrónica del transporte internacional por carretera
.SH SINOPSIS Y OPCIONES
.nf
${ayuda}.fi
.SH PREPARACIÓN DE UN SERVIDOR COMPARTIDO
.nf
${ayuda_servidor}.fi
.SH ARCHIVOS
.TP
.I /usr/share/orvelina
plantillas de los CFE, plantillas de líneas de factura (lineas.txt) y de impresión en papel
(factura.rtf, recibo.rtf) para copiar a la carpeta de trabajo de un sitio
.TP
.I ~/.local/share/orvelina/demo
el entorno de ejemplo de \\-\\-demo
")
file(REMOVE ${SALIDA})
file(ARCHIVE_CREATE OUTPUT ${SALIDA} PATHS ${pagina} FORMAT raw COMPRESSION GZip)
