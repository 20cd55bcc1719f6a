// SPDX-License-Identifier: LicenseRef-Orvelina
#include "efactura/enviocfe.h"

#include "efactura/cfexml.h"
#include "efactura/edocumento.h"

// The cover is built line by line and returned as one string, so it is a single entry in
// lineas_envio_cfe's list even though its lines sit inside it.
QString xml_caratula(const QString &rutReceptor, const QString &rutEmisor, int idEmisor, int cantCFE,
                     const QDateTime &fecha, const QString &certificado)
{
    const QString vacio;
    QStringList l;
    l << QStringLiteral("<Caratula version=\"1.0\">");
    l << cfe::hoja(vacio, vacio, QStringLiteral("RutReceptor"), rutReceptor);
    l << cfe::hoja(vacio, vacio, QStringLiteral("RUCEmisor"), rutEmisor);
    l << cfe::hoja(vacio, vacio, QStringLiteral("Idemisor"), QString::number(idEmisor));
    l << cfe::hoja(vacio, vacio, QStringLiteral("CantCFE"), QString::number(cantCFE));
    l << cfe::hoja(vacio, vacio, QStringLiteral("Fecha"), cfe::fecha_hora_xml(fecha));
    l << cfe::hoja(vacio, vacio, QStringLiteral("X509Certificate"), certificado);
    l << QStringLiteral("</Caratula>");
    // No final CR LF is added here; the line end after </Caratula> comes when bytes_envio_cfe
    // joins the envelope's lines.
    return l.join(QStringLiteral("\r\n"));
}

// CantCFE is taken from the caller and is not checked against cfes here. With an empty cfes the
// envelope still has the declaration, both tags and the cover.
QStringList lineas_envio_cfe(const QString &caratula, const QStringList &cfes)
{
    QStringList l;
    l << QStringLiteral("<?xml version = \"1.0\" encoding = \"utf-8\"?>");
    l << QStringLiteral("<EnvioCFE xmlns=\"") + QString::fromLatin1(kNamespaceCFE) +
             QStringLiteral("\" version=\"1.0\">");
    l << caratula;
    l << cfes;
    l << QStringLiteral("</EnvioCFE>");
    return l;
}

// The bytes are encoded as UTF-8 to match the encoding the declaration line announces.
QByteArray bytes_envio_cfe(const QStringList &lineas) { return cfe::junto_lineas(lineas).toUtf8(); }
