// SPDX-License-Identifier: LicenseRef-Orvelina
// The CAE ranges as the e-invoicing settings take them in, without the
// screen: the ranges the e-invoicing service lists for the issuer, the
// tax authority's CAE authorisation file, and a range typed by hand.
#pragma once

#include "entry/kitformulario.h"
#include "efactura/tcaes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The service's CAE list address: the service base address,
// "/dgiX.exe/cae?rut=", the RUT, "&sucursal=" and the branch number.
QString url_caes(const QString &base, const QString &rut, int sucursal);

// The ranges of a complete answer: the document element's child "Caes",
// one child per range with "Id", "Serie", "NroInicial", "NroFinal",
// "TipoDoc", "FDesde" and "FHasta" (a missing one reads empty or 0). A
// range is active when "FHasta" is not before hoy (yyyyMMdd); with
// soloVigentes the others are left out. nullopt, with the message, for an
// empty body, a body that is no XML or an answer without "Caes": the ranges
// held must then stay as they are.
std::optional<QList<TCae>> leo_caes_servicio(const QString &respuesta, const QString &hoy, bool soloVigentes,
                                             QString *error);

// The range of the tax authority's CAE file: the node "DA" among the
// document element's direct children (any prefix or case, the last one),
// "NA" the CAE code, "Serie", "DNro" and "HNro" the numbers, "TCFE" the
// type, "FA" and "FVD" the dates (yyyy-MM-dd, stored yyyyMMdd); active.
// Raises EOrvError "No se puede cargar el XML" or "No se encontro nodo con
// los datos del CAE en el XML".
TCae leo_archivo_cae(const QByteArray &archivo);

// A range typed by hand: series "A", from hoy (yyyyMMdd) to "20401231",
// active; the type in upper case, at most 3 characters; "F01", "C01",
// "H01" and "D01" get the code "901" to "904" followed by hoy, other types
// the code typed, which for a CFE type must be a CAE number (up to 11
// digits). nullopt without a failure when a number is not above 0; with one
// for the numbers the wrong way round, no code typed or a CFE type's code
// that is no CAE number.
std::optional<TCae> cae_manual(const QString &tipo, const QString &desde, const QString &hasta, const QString &idDgi,
                               const QString &hoy, std::optional<kit::Falla> *falla);

// Only the ranges typed by hand ("F0", "C0", "D0" types) may be removed in
// the hand-made range dialog.
bool cae_manual_se_borra(const QString &tipo);
