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
include(${CMAKE_CURRENT_LIST_DIR}/lineas_fuente.cmake)
orv_lineas_fuente(fallas RAIZ ${RAIZ} CAPAS ${capas} PATRONES ${prohibido})
if(fallas)
  message(FATAL_ERROR "Fuera de lugar debajo de los formularios:\n${fallas}")
endif()
