// SPDX-License-Identifier: LicenseRef-Orvelina
// Settings screens bind their controls to the fields of the objects they
// edit through one table: each row names a control (its objectName) and a
// field, and the same rows load the controls and store them back, so a
// field cannot be shown and then forgotten on the way back.
//
//   const QList<Enlace> enlaces{{"txtHost", campo(cfg.EnvioMail_Host)},
//                               {"txtPuerto", campo(cfg.EnvioMail_Port)}, ...};
//   cargo_enlaces(this, enlaces);   // fields into controls
//   salvo_enlaces(this, enlaces);   // controls into fields
//
// A check box holds a flag; a combo box an index (its item's position is
// the stored code); a line edit or memo a text, or an integer that reads 0
// when the text is not one; a spin box an integer.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

struct Campo_de_pantalla {
    std::function<QVariant()> leo;
    std::function<void(const QVariant &)> grabo;
};

struct Enlace {
    const char *control;
    Campo_de_pantalla campo;
};

Campo_de_pantalla campo(QString &f);
Campo_de_pantalla campo(int &f);
Campo_de_pantalla campo(bool &f);

// Raise when a row names a control the form does not have, or one of a
// kind the table does not bind.
void cargo_enlaces(QWidget *form, const QList<Enlace> &enlaces);
void salvo_enlaces(QWidget *form, const QList<Enlace> &enlaces);
