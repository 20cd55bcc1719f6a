// SPDX-License-Identifier: LicenseRef-Orvelina
#include "scripteddialogs.h"

namespace {
// A test that brings up a modal dialog while a transaction is open fails:
// the program would keep the rows locked while the clerk reads it.
void exijo_sin_transaccion(const QString &que)
{
    if (!orv::sin_transaccion_abierta(que))
        ADD_FAILURE() << "modal dialog while a database transaction is open: " << que.toStdString();
}
} // namespace

ScriptedDialogs::ScriptedDialogs() : previous_(orv::setDialogs(this)) {}

ScriptedDialogs::~ScriptedDialogs() { orv::setDialogs(previous_); }

QStringList ScriptedDialogs::texts(orv::MsgKind kind) const
{
    QStringList out;
    for (const auto &m : messages)
        if (m.kind == kind)
            out << m.text;
    return out;
}

QStringList ScriptedDialogs::allTexts() const
{
    QStringList out;
    for (const auto &m : messages)
        out << m.text;
    return out;
}

void ScriptedDialogs::clear()
{
    messages.clear();
    systemErrors.clear();
    prompts.clear();
    fileFilters.clear();
    copiesOffered.clear();
    forms.clear();
    progressCaptions.clear();
    progressSteps.clear();
}

bool ScriptedDialogs::message(orv::MsgKind kind, const QString &caption, const QString &text, orv::MsgButtons buttons)
{
    exijo_sin_transaccion(caption + QStringLiteral(": ") + text);
    messages.append({kind, caption, text, buttons});
    if (buttons == orv::MsgButtons::Ok)
        return true;
    return confirmAnswers.isEmpty() ? defaultConfirm : confirmAnswers.dequeue();
}

void ScriptedDialogs::systemError(const QString &text)
{
    exijo_sin_transaccion(QStringLiteral("Error de sistema: ") + text);
    systemErrors << text;
}

std::optional<QString> ScriptedDialogs::prompt(const QString &, const QString &label, const QString &)
{
    exijo_sin_transaccion(label);
    prompts << label;
    if (promptAnswers.isEmpty())
        return std::nullopt;
    return promptAnswers.dequeue();
}

QString ScriptedDialogs::openFileName(const QString &caption, const QString &, const QString &filter)
{
    exijo_sin_transaccion(caption);
    fileFilters << filter;
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QString ScriptedDialogs::saveFileName(const QString &caption, const QString &, const QString &)
{
    exijo_sin_transaccion(caption);
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QString ScriptedDialogs::directory(const QString &caption, const QString &)
{
    exijo_sin_transaccion(caption);
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

std::optional<orv::DialogService::PrinterChoice> ScriptedDialogs::choosePrinter(const QString &caption, const QString &,
                                                                                int copies, bool)
{
    exijo_sin_transaccion(caption);
    copiesOffered << copies;
    return printerAnswers.isEmpty() ? std::nullopt : printerAnswers.dequeue();
}

int ScriptedDialogs::chooseItem(const QString &caption, const QString &, const QStringList &, int)
{
    exijo_sin_transaccion(caption);
    return itemAnswers.isEmpty() ? -1 : itemAnswers.dequeue();
}

namespace {
class ProgresoGuionado : public orv::Progreso {
public:
    ProgresoGuionado(ScriptedDialogs &d, bool cancelable) : d_(d), cancelable_(cancelable) {}
    bool avanzo(int hechos, int total) override
    {
        d_.progressSteps << QStringLiteral("%1/%2").arg(hechos).arg(total);
        return !(cancelable_ && d_.cancelAt >= 0 && hechos >= d_.cancelAt);
    }

private:
    ScriptedDialogs &d_;
    bool cancelable_;
};
} // namespace

std::unique_ptr<orv::Progreso> ScriptedDialogs::progress(const QString &caption, const QString &, bool cancellable)
{
    progressCaptions << caption;
    return std::make_unique<ProgresoGuionado>(*this, cancellable);
}

int ScriptedDialogs::exec(QDialog &form)
{
    exijo_sin_transaccion(form.objectName());
    forms << form.objectName();
    form.setResult(QDialog::Rejected);
    if (!formAnswers.isEmpty())
        formAnswers.dequeue()(form);
    return form.result();
}
