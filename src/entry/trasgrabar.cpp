// SPDX-License-Identifier: LicenseRef-Orvelina
#include "entry/trasgrabar.h"

#include "entry/dialogs.h"
#include "entry/mensajes.h"

namespace {

// The installed dialogs, with every error box told as a failure after the
// save; in place while it lives.
class AvisoTrasGrabar : public orv::DialogService {
public:
    // Initialisation follows the order the fields are declared in, so base_ captures the installed
    // service before setDialogs installs this one; if anterior_ were declared first, base_ would
    // refer to this object and every forwarded call would come back to itself.
    explicit AvisoTrasGrabar(const QString &prefijo)
        : base_(orv::dialogs()), anterior_(orv::setDialogs(this)), prefijo_(prefijo)
    {}
    // Puts back the service that was installed before, so nested instances unwind in reverse
    // order. Copying is deleted because a copy would restore the old service a second time.
    ~AvisoTrasGrabar() override { orv::setDialogs(anterior_); }
    AvisoTrasGrabar(const AvisoTrasGrabar &) = delete;
    AvisoTrasGrabar &operator=(const AvisoTrasGrabar &) = delete;

    // Set by error boxes and system errors and never cleared, so it reads true once any error of
    // the step has been shown.
    bool fallo = false;

    // Only error boxes are counted and prefixed. Questions, warnings and notices go to the base
    // service as they are, and so do their answers.
    bool message(orv::MsgKind kind, const QString &caption, const QString &text, orv::MsgButtons buttons) override
    {
        if (kind != orv::MsgKind::Error)
            return base_.message(kind, caption, text, buttons);
        fallo = true;
        return base_.message(kind, caption, prefijo_ + text, buttons);
    }
    void systemError(const QString &text) override
    {
        fallo = true;
        base_.systemError(prefijo_ + text);
    }
    // The remaining calls pass straight through to the base service, so pickers, progress and
    // forms behave as they would without the wrapper.
    std::optional<QString> prompt(const QString &caption, const QString &label, const QString &value) override
    {
        return base_.prompt(caption, label, value);
    }
    QString openFileName(const QString &caption, const QString &dir, const QString &filter) override
    {
        return base_.openFileName(caption, dir, filter);
    }
    QString saveFileName(const QString &caption, const QString &dir, const QString &filter) override
    {
        return base_.saveFileName(caption, dir, filter);
    }
    QString directory(const QString &caption, const QString &dir) override { return base_.directory(caption, dir); }
    std::optional<PrinterChoice> choosePrinter(const QString &caption, const QString &current, int copies,
                                               bool toPdf) override
    {
        return base_.choosePrinter(caption, current, copies, toPdf);
    }
    int chooseItem(const QString &caption, const QString &label, const QStringList &items, int current) override
    {
        return base_.chooseItem(caption, label, items, current);
    }
    std::unique_ptr<orv::Progreso> progress(const QString &caption, const QString &label, bool cancellable) override
    {
        return base_.progress(caption, label, cancellable);
    }
    int exec(QDialog &form) override { return base_.exec(form); }

private:
    orv::DialogService &base_;
    orv::DialogService *anterior_;
    QString prefijo_;
};

} // namespace

// Recibo, remito and resguardo take the masculine ending, and every other kind the feminine one.
// For example, (Factura, " A ", 123) gives "La factura A 123 fue grabada", while (Recibo, "  ",
// 12) gives "El recibo 12 fue grabado" because a blank series adds no space.
QString texto_grabado(DocumentoGrabado documento, const QString &serie, int numero)
{
    bool femenino = true;
    QString nombre;
    switch (documento) {
    case DocumentoGrabado::Factura:
        nombre = QStringLiteral("La factura");
        break;
    case DocumentoGrabado::Proforma:
        nombre = QStringLiteral("La proforma");
        break;
    case DocumentoGrabado::NotaDebito:
        nombre = QStringLiteral("La nota de debito");
        break;
    case DocumentoGrabado::NotaCredito:
        nombre = QStringLiteral("La nota de credito");
        break;
    case DocumentoGrabado::Recibo:
        nombre = QStringLiteral("El recibo");
        femenino = false;
        break;
    case DocumentoGrabado::Remito:
        nombre = QStringLiteral("El remito");
        femenino = false;
        break;
    case DocumentoGrabado::Resguardo:
        nombre = QStringLiteral("El resguardo");
        femenino = false;
        break;
    }
    const QString s = serie.trimmed();
    return nombre + (s.isEmpty() ? QString() : u' ' + s) + u' ' + QString::number(numero) +
           (femenino ? QStringLiteral(" fue grabada") : QStringLiteral(" fue grabado"));
}

bool tras_grabar(const QString &grabado, const QList<PasoTrasGrabar> &pasos)
{
    bool bien = true;
    for (const PasoTrasGrabar &p : pasos) {
        // Built inside the loop so that each step gets its own prefix, such as "El recibo 12 fue
        // grabado, pero no se pudo enviar por correo: ", and the previous service is restored
        // before the next step starts.
        AvisoTrasGrabar aviso(grabado + QStringLiteral(", pero ") + p.falla + QStringLiteral(": "));
        muestro_error_y_sigo(QString(), p.hago);
        // A failed step only clears the result; the loop goes on. An empty list of steps returns
        // true.
        bien = bien && !aviso.fallo;
    }
    return bien;
}
