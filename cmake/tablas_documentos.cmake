# SPDX-License-Identifier: LicenseRef-Orvelina
cmake_minimum_required(VERSION 3.21)
# The statements of billing and the listings name a document table through
# billing/tablasdocumentos.h, never by writing its name
# (cmake -DRAIZ=<src> -P tablas_documentos.cmake).
set(capas billing listings)
set(documentos "(^|[^a-zA-Z0-9_])TR0000(4[3-7]|5[1256]|6[35])([^a-zA-Z0-9_]|$)")
include(${CMAKE_CURRENT_LIST_DIR}/lineas_fuente.cmake)
# The declaration itself (a class's column binding) is no spelling.
orv_lineas_fuente(fallas RAIZ ${RAIZ} CAPAS ${capas} PATRONES ${documentos} QUITAR "tablas::[A-Za-z0-9_]+"
                  SALVO ${RAIZ}/billing/tablasdocumentos.h)
if(fallas)
  message(FATAL_ERROR "Tabla de documentos escrita a mano:\n${fallas}")
endif()
