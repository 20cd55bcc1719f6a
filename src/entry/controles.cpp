// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/controles.h"

#include "common/kitformulario.h"

#include <QLineEdit>

QLineEdit *edit_mayusculas(QWidget *padre, const char *nombre, int largo)
{
    auto *e = kit::control<QLineEdit>(padre, nombre);
    if (largo > 0)
        e->setMaxLength(largo);
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &texto) {
        const QString arriba = texto.toUpper();
        if (arriba == texto)
            return;
        const int cursor = e->cursorPosition();
        e->setText(arriba);
        e->setCursorPosition(cursor);
    });
    return e;
}

QString ancho_fijo(const Dinero &valor, int ancho, int decimales)
{
    return valor.texto(decimales).rightJustified(ancho);
}
