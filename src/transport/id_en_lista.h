// SPDX-License-Identifier: LicenseRef-Orvelina
// The record the CRT and MIC lists attach to each row (Qt::UserRole of
// column 0); each filler sets the fields it needs. It travels by value, so
// nobody has to release it.
#pragma once

#include <QMetaType>
#include <QString>

struct id_en_lista {
    quint32 codigo = 0;
    quint32 linea = 0;
    quint32 cod_remitente = 0;
    quint32 cod_destinatario = 0;
    QString tipoCfe;
    qint32 saldo = 0;
    QString tipoDeBulto;
};

Q_DECLARE_METATYPE(id_en_lista)
