// SPDX-License-Identifier: LicenseRef-Orvelina
// The exception that travels from the data objects to the forms, and the
// error contract: data verbs raise. A caller that wants an answer
// instead of the error says so at the call with sin_error; one that shows the
// failure and goes on uses muestro_error_y_sigo (the forms' messages). A catch
// written by hand turns one error into another, never swallows it.
#pragma once

#include <QString>
#include <exception>

class EOrvError : public std::exception {
public:
    explicit EOrvError(QString message) : msg_(std::move(message)), utf8_(msg_.toUtf8()) {}
    const QString &message() const noexcept { return msg_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString msg_;
    QByteArray utf8_;
};

// The text of any exception, for showing it to the clerk.
inline QString exceptionText(const std::exception &e)
{
    if (auto *own = dynamic_cast<const EOrvError *>(&e))
        return own->message();
    return QString::fromUtf8(e.what());
}

// Runs f; false when it raised (the error is dropped): for the verbs that
// answer whether they worked instead of raising.
template <typename F>
bool sin_error(F &&f)
{
    try {
        f();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
