// SPDX-License-Identifier: LicenseRef-Orvelina
// The web data access layer: SQL text sent to the maker's web data service
// ("/ws/wsdata.exe") and result sets read back from its XML answers. The
// database layer's web connections and queries build on this; start-up never
// opens such a connection.
#pragma once

#include "common/httpsclient.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

class QBuffer;

enum class TDBAction { DbConnect, DbActive, DbExecSql };

// One column of an "ACTIVE" answer. A type name the service does not use
// leaves the column untyped (its values are kept as text).
struct TWebColumna {
    QString nombre;
    QMetaType::Type tipo = QMetaType::UnknownType;
    int tamano = 0;
};

struct TWebResultado {
    QList<TWebColumna> columnas;
    QList<QVariantList> filas; // one value per column, in column order
};

class TDBRequest {
public:
    TDBRequest();

    THttpsClient Pag;
    QString Alias;
    QString UserName;
    QString Password;
    QString Host;      // address of the web data service
    QStringList Query; // SQL text lines

    // Writes the request document into Ms (emptied first) and rewinds it.
    void CreateRequest(TDBAction Operacion, QBuffer &Ms) const;
    // Posts Ms to Host; the answer body.
    QString Execute(QBuffer &Ms);

    // The answer of a connect: true when the root's child "Error" holds 0.
    // Raises EOrvError when the answer is not well-formed XML or goes past
    // the limits of leo_documento_xml.
    static bool conexion_aceptada(const QString &respuesta);
    // The result set of an "ACTIVE" answer ("Fields" and "Data"). Raises
    // EOrvError when the answer is not well-formed XML, goes past the limits
    // of leo_documento_xml or has no "Fields" (no result set).
    static TWebResultado leo_resultado(const QString &respuesta);
};
