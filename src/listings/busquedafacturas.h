// SPDX-License-Identifier: LicenseRef-Orvelina
// The two invoice inquiries without widgets: the search by content
// ("Buscar Facturas") and the invoices of a period by client ("Facturas"):
// their checks, their columns, their rows (the invoice's searches and the
// listing object's invoices of a period), the invoice a row reopens and the
// texts of their outputs.
#pragma once

#include "billing/factura.h"
#include "entry/kitformulario.h"
#include "common/listado.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Reportes;

// ---- search by content

enum class BuscarPor { Ninguno = -1, Referencias = 0, Lineas = 1 };

// The search's checks in order: "Fecha desde incorrecta" (desde), "Fecha
// hasta incorrecta" (hasta), "Fecha desde no puede ser mayor que fecha
// hasta" (desde), "Falta buscar por" (deref).
std::optional<kit::Falla> chequeo_busqueda(const QDate &desde, const QDate &hasta, BuscarPor por);

// Fecha, Factura, Cliente, Referencias, No Gravado, Gravado, Total.
QList<orv::ColumnaListado> columnas_busqueda();

// The invoices that are not annulled whose references (or a line's text)
// contain the text, of the company (trimmed; empty: any), the client (0:
// any) and the period, newest first; each row carries the invoice's key.
QList<factura::Fila> busco_facturas(factura &facturas, BuscarPor por, const QString &texto, const QString &empresa,
                                    int cliente, const QDate &desde, const QDate &hasta);

// The invoice of a row loaded into the shared invoice to be shown; the
// reason for the clerk when it cannot be: "No se encontro factura", or for
// an annulled one "La factura no se puede modificar porque esta anulada".
// Nothing is written: an invoice whose client the client master lacks is
// shown as it was saved.
std::optional<QString> cargo_factura_para_ver(factura &facturas, int codigo);

// The report's subtitle: the "Buscar por" text, " contiene..  " and the text.
QString subtitulo_busqueda(const QString &buscarPor, const QString &texto);

// ---- invoices of a period by client

// The checks in order: "Fecha desde incorrecta" (desde), "Fecha hasta
// incorrecta" (hasta), "Fecha Saldo al incorrecta" (saldoal), "Debe
// seleccionar la moneda" (moneda).
std::optional<kit::Falla> chequeo_listado(const QDate &desde, const QDate &hasta, const QDate &saldoAl, bool hayMoneda);

// Factura, Tipo, Fecha, Cliente, Adenda, Conceptos, No Gravado, Gravado,
// Total No Gravado, Total IVA, Total, N. de Credito, Recibos, Saldo.
QList<orv::ColumnaListado> columnas_listado();

// The invoices of the period and currency (of the client when above 0;
// with conSaldo only those that owe), with their credits, receipts and
// balance at saldoAl, then a row of dashes and the "TOTAL" row (the last
// two rows: kFilasTotalesListado).
QList<factura::Fila> facturas_del_periodo(Reportes &reportes, const QDate &desde, const QDate &hasta,
                                          const QDate &saldoAl, int cliente, int moneda, bool conSaldo);
constexpr int kFilasTotalesListado = 2;

// An output of more than this many rows asks first.
constexpr int kFilasSinPreguntar = 1000;
inline const QString kPreguntaFilas =
    QStringLiteral("La lista contiene mas de 1000 registros, esto puede tardar varios minutos. ¿Continua?");

// The texts of the list's outputs: the title (the company's name and
// " Listado de Facturas "), the HTML subtitle, the spreadsheet's header
// lines and the period line (the HTML table's title). cliente empty: every
// client.
struct TextosListado {
    QString titulo;
    QString subtitulo;
    QStringList cabeceras;
    QString periodo;
};
TextosListado textos_listado(const QString &empresa, const QString &cliente, const QString &moneda,
                             const QString &desde, const QString &hasta);
