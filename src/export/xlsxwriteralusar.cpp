// SPDX-License-Identifier: LicenseRef-Orvelina
// libxlsxwriter, loaded the first time a spreadsheet is written. Linked in,
// the library and the ones it needs (zip, OpenSSL's crypto) would be mapped
// and bound at every start, for a program that writes a spreadsheet only when
// the clerk asks for one. The functions the spreadsheet writer calls
// (tceldas.cpp) are defined here, each forwarding to the library's own;
// without the library no workbook is made, as when the file cannot be
// created.
#include "common/bibliotecas.h"

#include <xlsxwriter.h>

// Each function looks its target up once; `sin` is the answer without the
// library (only workbook_new is reached then: everything else works on what
// it made).
#define ORV_REENVIO(tipo, nombre, parametros, argumentos, sin)                                                         \
    tipo nombre parametros                                                                                             \
    {                                                                                                                  \
        static const auto f = funcion_de_biblioteca<decltype(&nombre)>("libxlsxwriter.so.4", #nombre);                 \
        if (!f)                                                                                                        \
            return sin;                                                                                                \
        return f argumentos;                                                                                           \
    }

extern "C" {

ORV_REENVIO(lxw_workbook *, workbook_new, (const char *filename), (filename), nullptr)
ORV_REENVIO(lxw_error, workbook_close, (lxw_workbook * workbook), (workbook), LXW_ERROR_CREATING_XLSX_FILE)
ORV_REENVIO(lxw_format *, workbook_add_format, (lxw_workbook * workbook), (workbook), nullptr)
ORV_REENVIO(lxw_worksheet *, workbook_add_worksheet, (lxw_workbook * workbook, const char *sheetname),
            (workbook, sheetname), nullptr)
ORV_REENVIO(char *, lxw_strerror, (lxw_error error_num), (error_num), nullptr)

ORV_REENVIO(void, format_set_bold, (lxw_format * format), (format), )
ORV_REENVIO(void, format_set_font_size, (lxw_format * format, double size), (format, size), )
ORV_REENVIO(void, format_set_num_format, (lxw_format * format, const char *num_format), (format, num_format), )
ORV_REENVIO(void, format_set_pattern, (lxw_format * format, uint8_t index), (format, index), )
ORV_REENVIO(void, format_set_bg_color, (lxw_format * format, lxw_color_t color), (format, color), )
ORV_REENVIO(void, format_set_font_color, (lxw_format * format, lxw_color_t color), (format, color), )
ORV_REENVIO(void, format_set_top, (lxw_format * format, uint8_t style), (format, style), )
ORV_REENVIO(void, format_set_bottom, (lxw_format * format, uint8_t style), (format, style), )
ORV_REENVIO(void, format_set_left, (lxw_format * format, uint8_t style), (format, style), )
ORV_REENVIO(void, format_set_right, (lxw_format * format, uint8_t style), (format, style), )
ORV_REENVIO(void, format_set_top_color, (lxw_format * format, lxw_color_t color), (format, color), )
ORV_REENVIO(void, format_set_bottom_color, (lxw_format * format, lxw_color_t color), (format, color), )
ORV_REENVIO(void, format_set_left_color, (lxw_format * format, lxw_color_t color), (format, color), )
ORV_REENVIO(void, format_set_right_color, (lxw_format * format, lxw_color_t color), (format, color), )

ORV_REENVIO(lxw_error, worksheet_set_column,
            (lxw_worksheet * worksheet, lxw_col_t first_col, lxw_col_t last_col, double width, lxw_format *format),
            (worksheet, first_col, last_col, width, format), LXW_ERROR_CREATING_XLSX_FILE)
ORV_REENVIO(lxw_error, worksheet_set_row, (lxw_worksheet * worksheet, lxw_row_t row, double height, lxw_format *format),
            (worksheet, row, height, format), LXW_ERROR_CREATING_XLSX_FILE)
ORV_REENVIO(lxw_error, worksheet_write_blank,
            (lxw_worksheet * worksheet, lxw_row_t row, lxw_col_t col, lxw_format *format),
            (worksheet, row, col, format), LXW_ERROR_CREATING_XLSX_FILE)
ORV_REENVIO(lxw_error, worksheet_write_datetime,
            (lxw_worksheet * worksheet, lxw_row_t row, lxw_col_t col, lxw_datetime *datetime, lxw_format *format),
            (worksheet, row, col, datetime, format), LXW_ERROR_CREATING_XLSX_FILE)
ORV_REENVIO(lxw_error, worksheet_write_formula,
            (lxw_worksheet * worksheet, lxw_row_t row, lxw_col_t col, const char *formula, lxw_format *format),
            (worksheet, row, col, formula, format), LXW_ERROR_CREATING_XLSX_FILE)
ORV_REENVIO(lxw_error, worksheet_write_number,
            (lxw_worksheet * worksheet, lxw_row_t row, lxw_col_t col, double number, lxw_format *format),
            (worksheet, row, col, number, format), LXW_ERROR_CREATING_XLSX_FILE)
ORV_REENVIO(lxw_error, worksheet_write_string,
            (lxw_worksheet * worksheet, lxw_row_t row, lxw_col_t col, const char *string, lxw_format *format),
            (worksheet, row, col, string, format), LXW_ERROR_CREATING_XLSX_FILE)

} // extern "C"
