// SPDX-License-Identifier: LicenseRef-Orvelina
// What the MIC's officialization web service uses besides the MIC: the
// carrier representative whose e-mail goes in the request, and the text of
// an operation type.
#pragma once

#include <QString>
#include <optional>

// A carrier representative by document. This system keeps no
// representatives: there is never one to find.
class representante {
public:
    int doy_rep_por_tipo_y_nro_doc(int codigo, int tipo, const QString &nro);
    bool cargo(int cod);

    QString email;
};

// The officialization date the service answered, as yyyyMMdd: empty when
// the MIC is not officialized yet, none when the answer is no such date (an
// error page served with status 200 is no stamp).
std::optional<QString> fecha_oficializacion(const QString &respuesta);

// "INGRESO", "EGRESO" or "INTERNACIONAL" for 0, 1, 2; empty otherwise.
QString texto_tipo_operacion(int tipo);
