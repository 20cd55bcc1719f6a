// SPDX-License-Identifier: LicenseRef-Orvelina
// The reading of an envelope of CFEs that another company sent us, of each
// of its CFEs, and of the answer to a state query, without judging them (the envelope's receiver side does
// that, esobrerecepcion.cpp). The envelope is outside input: every text may
// be anything; a text that is no XML raises EOrvError, anything else reads
// into plain values.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class EDocumento;

// A received envelope as it presents itself.
struct SobreRecibido {
    // Its root is the envelope between companies (EnvioCFE_entreEmpresas,
    // any prefix and case).
    bool raizEsperada = false;
    // The cover, when there is one.
    bool conCaratula = false;
    QString RUCEmisor, RutReceptor, Idemisor, Fecha;
    int CantCFE = 0;
    // Each CFE (a CFE child of the root, or the first child of a CFE_Adenda
    // that has one), in order, as a document of its own: as the tax
    // authority checks its signature.
    QList<QByteArray> cfes;
};

// Reads the envelope's text.
SobreRecibido leo_sobre_recibido(const QString &texto);

// Reads one CFE (a document of its own, its root the CFE element) into d:
// identity, dates, issuer, receiver, totals, lines, discounts and
// surcharges, payment means, references, fiscal complement (whose RUCEmisor
// is rutSobre) and CAE data. False, with d untouched, when the CFE has no
// document-type element or that has no Encabezado. Raises EOrvError when
// the text is no XML.
bool leo_cfe_recibido(const QByteArray &cfe, const QString &rutSobre, EDocumento &d);

// Whether the CFE's signature, a child of its root, verifies with the
// certificate it carries; what says why not in *motivo.
bool firma_cfe_valida(const QByteArray &cfe, QString *motivo = nullptr);

// Whether the totals a received CFE declares agree: MntTotal is the sum of
// the declared amounts it is made of, and MntPagar is MntTotal plus the
// retained amount plus the non-billable amount (export e-remitos declare
// none). Withholding receipts and CFEs without totals have nothing to agree.
bool totales_recibidos_coinciden(const EDocumento &d);

// The state of a CFE in the service's answer to a state query: EstadoCFE
// under the root's Ackconsultaestadocfe (any case or prefix); empty when the
// answer is no XML or says none.
QString leo_estado_consulta(const QString &respuesta);
