# SPDX-License-Identifier: LicenseRef-Orvelina
cmake_minimum_required(VERSION 3.21)
# The layering test: no library below the entry forms links the widgets or
# the print dialogs, directly or through another library
# (cmake -DARCHIVO=<capas file> -P capas_prueba.cmake).
file(STRINGS ${ARCHIVO} lineas)
if(NOT lineas)
  message(FATAL_ERROR "sin bibliotecas en ${ARCHIVO}")
endif()
set(fallas "")
foreach(linea IN LISTS lineas)
  string(REGEX MATCH "^([^=]+)=(.*)$" _ "${linea}")
  set(lib ${CMAKE_MATCH_1})
  set(enlaces ${CMAKE_MATCH_2})
  foreach(prohibida Qt6::Widgets Qt::Widgets Qt6::PrintSupport Qt::PrintSupport orv_entry orv_listings orv_export)
    if(prohibida IN_LIST enlaces)
      string(APPEND fallas "${lib} enlaza ${prohibida}\n")
    endif()
  endforeach()
endforeach()
if(fallas)
  message(FATAL_ERROR "${fallas}")
endif()
