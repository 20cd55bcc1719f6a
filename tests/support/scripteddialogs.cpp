// SPDX-License-Identifier: LicenseRef-Orvelina
#include "scripteddialogs.h"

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

bool ScriptedDialogs::message(orv::MsgKind kind, const QString &caption, const QString &text,
                              orv::MsgButtons buttons)
{
    messages.append({kind, caption, text, buttons});
    if (buttons == orv::MsgButtons::Ok)
        return true;
    return confirmAnswers.isEmpty() ? defaultConfirm : confirmAnswers.dequeue();
}

void ScriptedDialogs::systemError(const QString &text) { systemErrors << text; }

std::optional<QString> ScriptedDialogs::prompt(const QString &, const QString &label,
                                               const QString &)
{
    prompts << label;
    if (promptAnswers.isEmpty())
        return std::nullopt;
    return promptAnswers.dequeue();
}

QString ScriptedDialogs::openFileName(const QString &, const QString &, const QString &filter)
{
    fileFilters << filter;
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QString ScriptedDialogs::saveFileName(const QString &, const QString &, const QString &)
{
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QString ScriptedDialogs::directory(const QString &, const QString &)
{
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

std::optional<orv::DialogService::PrinterChoice>
ScriptedDialogs::choosePrinter(const QString &, const QString &, int copies, bool)
{
    copiesOffered << copies;
    return printerAnswers.isEmpty() ? std::nullopt : printerAnswers.dequeue();
}

int ScriptedDialogs::chooseItem(const QString &, const QString &, const QStringList &, int)
{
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
    forms << form.objectName();
    form.setResult(QDialog::Rejected);
    if (!formAnswers.isEmpty())
        formAnswers.dequeue()(form);
    return form.result();
}
