// SPDX-License-Identifier: LicenseRef-Orvelina
// The exception that travels from the data objects to the forms.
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
