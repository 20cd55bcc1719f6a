#!/usr/bin/env python3
# SPDX-License-Identifier: LicenseRef-Orvelina
# Parses an HTML report with Python's HTML parser and prints as JSON: the
# charset its META declares, how many start tags of each name it holds, the
# page's title and strong texts outside the tables of lists, each inner
# table as a list of rows of cell texts (entities decoded, blanks trimmed),
# and each inner table's rows' BGCOLOR (upper case; "" for none).
import json
import sys
from html.parser import HTMLParser


class Lector(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.charset = None
        self.etiquetas = {}
        self.nivel = 0          # nesting of TABLE
        self.tablas = []
        self.fondos = []
        self.celda = None
        self.fila = None
        self.fuertes = []       # STRONG texts outside the inner tables
        self.fuerte = None
        self.titulo = None
        self.en_titulo = False

    def handle_starttag(self, tag, attrs):
        self.etiquetas[tag] = self.etiquetas.get(tag, 0) + 1
        a = {k.lower(): (v or "") for k, v in attrs}
        if tag == "meta":
            contenido = a.get("content", "")
            if "charset=" in contenido:
                self.charset = contenido.split("charset=")[1].strip()
            if "charset" in a:
                self.charset = a["charset"]
        elif tag == "title":
            self.en_titulo = True
            self.titulo = ""
        elif tag == "table":
            self.nivel += 1
            if self.nivel == 2:
                self.tablas.append([])
                self.fondos.append([])
        elif tag == "tr" and self.nivel == 2:
            self.fila = []
            self.fondos[-1].append(a.get("bgcolor", "").upper())
        elif tag == "td" and self.nivel == 2:
            self.celda = ""
        elif tag == "strong" and self.nivel == 1:
            self.fuerte = ""

    def handle_endtag(self, tag):
        if tag == "title":
            self.en_titulo = False
        elif tag == "table":
            self.nivel -= 1
        elif tag == "td" and self.nivel == 2 and self.celda is not None:
            self.fila.append(self.celda.strip())
            self.celda = None
        elif tag == "tr" and self.nivel == 2 and self.fila is not None:
            self.tablas[-1].append(self.fila)
            self.fila = None
        elif tag == "strong" and self.fuerte is not None:
            self.fuertes.append(self.fuerte.strip())
            self.fuerte = None

    def handle_data(self, data):
        if self.en_titulo:
            self.titulo += data
        if self.celda is not None:
            self.celda += data
        if self.fuerte is not None:
            self.fuerte += data


def main():
    with open(sys.argv[1], "rb") as f:
        texto = f.read().decode("utf-8")
    lector = Lector()
    lector.feed(texto)
    lector.close()
    json.dump({"charset": lector.charset, "etiquetas": lector.etiquetas, "titulo": (lector.titulo or "").strip(),
               "fuertes": lector.fuertes, "tablas": lector.tablas,
               "fondos": lector.fondos}, sys.stdout, ensure_ascii=False)


main()
