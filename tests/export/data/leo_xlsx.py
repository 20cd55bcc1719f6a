#!/usr/bin/env python3
# SPDX-License-Identifier: LicenseRef-Orvelina
# Reads a workbook with openpyxl and prints every stored cell as JSON, one
# object per sheet: {"hoja": name, "celdas": {"A1": {...}}, "anchos": {...}}.
# A cell: tipo (openpyxl's data type: n number, s text, d date, f formula),
# valor (dates as yyyy-mm-dd), formato, negrita, color (font), fondo (fill),
# tamano (font size) and bordes (the sides drawn, with their style).
import json
import sys

import openpyxl


def color(c):
    if c is None or c.type != "rgb" or c.rgb in (None, "00000000"):
        return None
    return c.rgb[-6:]


def main():
    libro = openpyxl.load_workbook(sys.argv[1])
    salida = []
    for hoja in libro.worksheets:
        celdas = {}
        for fila in hoja.iter_rows():
            for c in fila:
                if c.value is None and not c.has_style:
                    continue
                valor = c.value
                if hasattr(valor, "date"):
                    valor = valor.date().isoformat()
                bordes = {}
                for lado in ("top", "bottom", "left", "right"):
                    b = getattr(c.border, lado)
                    if b is not None and b.style:
                        bordes[lado] = b.style
                celdas[c.coordinate] = {
                    "tipo": c.data_type,
                    "valor": valor,
                    "formato": c.number_format,
                    "negrita": bool(c.font.b),
                    "color": color(c.font.color),
                    "fondo": color(c.fill.fgColor) if c.fill.fill_type == "solid" else None,
                    "tamano": c.font.sz,
                    "bordes": bordes,
                }
        anchos = {k: v.width for k, v in hoja.column_dimensions.items() if v.customWidth}
        altos = {str(k): v.height for k, v in hoja.row_dimensions.items() if v.height}
        salida.append({"hoja": hoja.title, "celdas": celdas, "anchos": anchos, "altos": altos})
    json.dump(salida, sys.stdout, ensure_ascii=False)


main()
