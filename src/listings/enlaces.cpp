// SPDX-License-Identifier: LicenseRef-Orvelina
#include "listings/enlaces.h"

#include "common/error.h"
#include "entry/controles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <algorithm>

namespace {

QWidget *busco(QWidget *form, const char *nombre)
{
    // findChild looks through all descendants by objectName. A row naming a control the form lacks
    // fails at once with both names, instead of leaving a field silently unbound.
    auto *w = form->findChild<QWidget *>(QString::fromLatin1(nombre));
    if (!w)
        throw EOrvError(QStringLiteral("La pantalla %1 no tiene el control %2")
                            .arg(form->objectName(), QString::fromLatin1(nombre)));
    return w;
}

[[noreturn]] void tipo_desconocido(const char *nombre)
{
    throw EOrvError(QStringLiteral("El control %1 no se puede enlazar").arg(QString::fromLatin1(nombre)));
}

} // namespace

Campo_de_pantalla campo(QString &f)
{
    // The lambdas hold a reference to the field, so the bound object must outlive the table's use.
    return {[&f] { return QVariant(f); }, [&f](const QVariant &v) { f = v.toString(); }};
}

Campo_de_pantalla campo(int &f)
{
    return {[&f] { return QVariant(f); },
            [&f](const QVariant &v) {
                // Text is trimmed before parsing: " 25 " stores 25, while "", "abc" or a number
                // too large for an int stores 0.
                bool bien = false;
                const int n = v.toString().trimmed().toInt(&bien);
                f = bien ? n : 0;
            }};
}

Campo_de_pantalla campo(bool &f)
{
    return {[&f] { return QVariant(f); }, [&f](const QVariant &v) { f = v.toBool(); }};
}

void cargo_enlaces(QWidget *form, const QList<Enlace> &enlaces)
{
    for (const Enlace &e : enlaces) {
        QWidget *w = busco(form, e.control);
        const QVariant v = e.campo.leo();
        // The first matching control kind wins. A combo box is given its index only when it lies
        // inside its items; any other value leaves it with no selection (-1).
        if (auto *c = qobject_cast<QCheckBox *>(w))
            c->setChecked(v.toBool());
        else if (auto *c = qobject_cast<QComboBox *>(w))
            c->setCurrentIndex(v.toInt() >= 0 && v.toInt() < c->count() ? v.toInt() : -1);
        else if (auto *c = qobject_cast<QSpinBox *>(w))
            c->setValue(v.toInt());
        else if (auto *c = qobject_cast<QLineEdit *>(w))
            muestro_guardado(c, v.toString());
        else if (auto *c = qobject_cast<QPlainTextEdit *>(w))
            c->setPlainText(v.toString());
        else
            tipo_desconocido(e.control);
    }
}

void salvo_enlaces(QWidget *form, const QList<Enlace> &enlaces)
{
    for (const Enlace &e : enlaces) {
        QWidget *w = busco(form, e.control);
        // A combo box with no selection stores 0, so a value loaded out of range comes back as 0.
        // Combo and spin values travel as text, which the int field's setter parses.
        if (auto *c = qobject_cast<QCheckBox *>(w))
            e.campo.grabo(c->isChecked());
        else if (auto *c = qobject_cast<QComboBox *>(w))
            e.campo.grabo(QString::number(std::max(c->currentIndex(), 0)));
        else if (auto *c = qobject_cast<QSpinBox *>(w))
            e.campo.grabo(QString::number(c->value()));
        else if (auto *c = qobject_cast<QLineEdit *>(w))
            e.campo.grabo(c->text());
        else if (auto *c = qobject_cast<QPlainTextEdit *>(w))
            e.campo.grabo(c->toPlainText());
        else
            tipo_desconocido(e.control);
    }
}
