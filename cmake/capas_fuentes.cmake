# SPDX-License-Identifier: LicenseRef-Orvelina
cmake_minimum_required(VERSION 3.21)
# Below the entry forms no source shows a dialog, touches a widget or reaches
# up to the forms (cmake -DRAIZ=<src> -P capas_fuentes.cmake).
set(capas common data masterdata transport report efactura billing)
set(prohibido
  "(^|[^a-zA-Z0-9_.>:])(mensaje_error|mensaje_aviso|mensaje_informacion|informo|confirmo|confirmo_aviso|confirmo_accion|muestro_error_sistema|muestro_error_y_sigo|reporto_error_y_sigo)[ ]*\\([^)]"
  "(^|[^a-zA-Z0-9_.>])(orv::)?dialogs[ ]*\\(\\)"
  "#include [<\"](entry|listings|export|app)/"
  "#include <Q(Widget|Dialog|DialogButtonBox|MessageBox|ComboBox|TreeWidget|TreeView|TableWidget|TableView|ListWidget|LineEdit|PlainTextEdit|TextEdit|Label|PushButton|ToolButton|CheckBox|RadioButton|SpinBox|GroupBox|TabWidget|ProgressBar|ProgressDialog|FileDialog|Application|MainWindow|Menu|Action|HeaderView|FormLayout|BoxLayout|GridLayout|Printer|PrinterInfo|PrintDialog|Splitter|StatusBar|ScrollArea|Frame|Style|StyleOption|Completer)>"
  "#include <Qt(Widgets|PrintSupport)")
set(fallas "")
foreach(capa IN LISTS capas)
  file(GLOB fuentes ${RAIZ}/${capa}/*.h ${RAIZ}/${capa}/*.cpp)
  foreach(f IN LISTS fuentes)
    file(STRINGS ${f} lineas)
    set(n 0)
    foreach(l IN LISTS lineas)
      math(EXPR n "${n}+1")
      string(REGEX REPLACE "//.*$" "" codigo "${l}")
      foreach(p IN LISTS prohibido)
        if(codigo MATCHES "${p}")
          file(RELATIVE_PATH r ${RAIZ} ${f})
          string(APPEND fallas "${r}:${n}: ${l}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(fallas)
  message(FATAL_ERROR "Fuera de lugar debajo de los formularios:\n${fallas}")
endif()
