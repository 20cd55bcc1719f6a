# SPDX-License-Identifier: LicenseRef-Orvelina
cmake_minimum_required(VERSION 3.21)
# The statements of billing and the listings name a document table through
# billing/tablasdocumentos.h, never by writing its name
# (cmake -DRAIZ=<src> -P tablas_documentos.cmake).
set(capas billing listings)
set(documentos "(^|[^a-zA-Z0-9_])TR0000(4[3-7]|5[1256]|6[35])([^a-zA-Z0-9_]|$)")
set(fallas "")
foreach(capa IN LISTS capas)
  file(GLOB fuentes ${RAIZ}/${capa}/*.h ${RAIZ}/${capa}/*.cpp)
  list(REMOVE_ITEM fuentes ${RAIZ}/billing/tablasdocumentos.h)
  foreach(f IN LISTS fuentes)
    file(STRINGS ${f} lineas)
    set(n 0)
    foreach(l IN LISTS lineas)
      math(EXPR n "${n}+1")
      string(REGEX REPLACE "//.*$" "" codigo "${l}")
      # The declaration itself (a class's column binding) is no spelling.
      string(REGEX REPLACE "tablas::[A-Za-z0-9_]+" "" codigo "${codigo}")
      if(codigo MATCHES "${documentos}")
        file(RELATIVE_PATH r ${RAIZ} ${f})
        string(APPEND fallas "${r}:${n}: ${l}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(fallas)
  message(FATAL_ERROR "Tabla de documentos escrita a mano:\n${fallas}")
endif()
