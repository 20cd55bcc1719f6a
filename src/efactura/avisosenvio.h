// SPDX-License-Identifier: LicenseRef-Orvelina
// What a sending of a CFE (the post, the answer, the PDF, the mail) has to
// tell the clerk. The sending shows nothing itself: it gathers the error
// texts in order, and the form or command that started it shows them as
// error boxes once it is done. A question on the way (the DEBUG question
// before the post, sending a mail again) goes to the caller's pregunta,
// which first shows the texts gathered so far, so the clerk reads everything
// in the order it happened. The forms' side, which shows the boxes, is
// entry/avisosenvio_ui.h.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

struct AvisosEnvio {
    // The kind of box a question is asked in.
    enum class Tipo { Aviso, Informacion, Confirmacion };
    // Shows antes as error boxes, then asks texto in a box of that kind with
    // yes and no; true for yes.
    using Pregunta = std::function<bool(const QStringList &antes, Tipo tipo, const QString &texto)>;

    QStringList errores;
    Pregunta pregunta;

    void error(const QString &texto) { errores << texto; }
    // Without a pregunta the answer is no, and the texts stay gathered.
    bool consulta(Tipo tipo, const QString &texto)
    {
        if (!pregunta)
            return false;
        QStringList antes;
        antes.swap(errores);
        return pregunta(antes, tipo, texto);
    }
};
