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

namespace {

// Only workbook_new is reached without the library: everything else works
// on what it made.
const FuncionesDeBiblioteca &xlsxwriter()
{
    static const FuncionesDeBiblioteca f("libxlsxwriter.so.4",
                                         {"workbook_new", "workbook_close", "workbook_add_format",
                                          "workbook_add_worksheet", "lxw_strerror", "format_set_bold",
                                          "format_set_font_size", "format_set_num_format", "format_set_pattern",
                                          "format_set_bg_color", "format_set_font_color", "format_set_top",
                                          "format_set_bottom", "format_set_left", "format_set_right",
                                          "format_set_top_color", "format_set_bottom_color", "format_set_left_color",
                                          "format_set_right_color", "worksheet_set_column", "worksheet_set_row",
                                          "worksheet_write_blank", "worksheet_write_datetime",
                                          "worksheet_write_formula", "worksheet_write_number",
                                          "worksheet_write_string"});
    return f;
}

} // namespace

#define ORV_XLSX(...) ORV_REENVIO(xlsxwriter(), __VA_ARGS__)

extern "C" {

ORV_XLSX(lxw_workbook *, workbook_new, (const char *filename), (filename), nullptr)
ORV_XLSX(lxw_error, workbook_close, (lxw_workbook * workbook), (workbook), LXW_ERROR_CREATING_XLSX_FILE)
ORV_XLSX(lxw_format *, workbook_add_format, (lxw_workbook * workbook), (workbook), nullptr)
ORV_XLSX(lxw_worksheet *, workbook_add_worksheet, (lxw_workbook * workbook, const char *sheetname),
            (workbook, sheetname), nullptr)
ORV_XLSX(char *, lxw_strerror, (lxw_error error_num), (error_num), nullptr)

ORV_XLSX(void, format_set_bold, (lxw_format * format), (format), )
ORV_XLSX(void, format_set_font_size, (lxw_format * format, double size), (format, size), )
ORV_XLSX(void, format_set_num_format, (lxw_format * format, const char *num_format), (format, num_format), )
ORV_XLSX(void, format_set_pattern, (lxw_format * format, uint8_t index), (format, index), )
ORV_XLSX(void, format_set_bg_color, (lxw_format * format, lxw_color_t color), (format, color), )
ORV_XLSX(void, format_set_font_color, (lxw_format * format, lxw_color_t color), (format, color), )
ORV_XLSX(void, format_set_top, (lxw_format * format, uint8_t style), (format, style), )
ORV_XLSX(void, format_set_bottom, (lxw_format * format, uint8_t style), (format, style), )
ORV_XLSX(void, format_set_left, (lxw_format * format, uint8_t style), (format, style), )
ORV_XLSX(void, format_set_right, (lxw_format * format, uint8_t style), (format, style), )
ORV_XLSX(void, format_set_top_color, (lxw_format * format, lxw_color_t color), (format, color), )
ORV_XLSX(void, format_set_bottom_color, (lxw_format * format, lxw_color_t color), (format, color), )
ORV_XLSX(void, format_set_left_color, (lxw_format * format, lxw_color_t color), (format, color), )
ORV_XLSX(void, format_set_right_color, (lxw_format * format, lxw_color_t color), (format, color), )

ORV_XLSX(lxw_error, worksheet_set_column,
            (lxw_worksheet * worksheet, lxw_col_t first_col, lxw_col_t last_col, double width, lxw_format *format),
            (worksheet, first_col, last_col, width, format), LXW_ERROR_CREATING_XLSX_FILE)
ORV_XLSX(lxw_error, worksheet_set_row, (lxw_worksheet * worksheet, lxw_row_t row, double height, lxw_format *format),
            (worksheet, row, height, format), LXW_ERROR_CREATING_XLSX_FILE)
ORV_XLSX(lxw_error, worksheet_write_blank,
            (lxw_worksheet * worksheet, lxw_row_t row, lxw_col_t col, lxw_format *format),
            (worksheet, row, col, format), LXW_ERROR_CREATING_XLSX_FILE)
ORV_XLSX(lxw_error, worksheet_write_datetime,
            (lxw_worksheet * worksheet, lxw_row_t row, lxw_col_t col, lxw_datetime *datetime, lxw_format *format),
            (worksheet, row, col, datetime, format), LXW_ERROR_CREATING_XLSX_FILE)
ORV_XLSX(lxw_error, worksheet_write_formula,
            (lxw_worksheet * worksheet, lxw_row_t row, lxw_col_t col, const char *formula, lxw_format *format),
            (worksheet, row, col, formula, format), LXW_ERROR_CREATING_XLSX_FILE)
ORV_XLSX(lxw_error, worksheet_write_number,
            (lxw_worksheet * worksheet, lxw_row_t row, lxw_col_t col, double number, lxw_format *format),
            (worksheet, row, col, number, format), LXW_ERROR_CREATING_XLSX_FILE)
ORV_XLSX(lxw_error, worksheet_write_string,
            (lxw_worksheet * worksheet, lxw_row_t row, lxw_col_t col, const char *string, lxw_format *format),
            (worksheet, row, col, string, format), LXW_ERROR_CREATING_XLSX_FILE)

} // extern "C"
