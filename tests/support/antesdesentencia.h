// SPDX-License-Identifier: LicenseRef-Orvelina
// While it lives, runs an action just before each statement the query
// objects run (their "orv.data.sql" log line), given the statement's text:
// a test plays another workstation between two statements of the program.
// The statements the action itself runs are neither handed to it nor
// logged.
#pragma once

#include <QLoggingCategory>
#include <QString>
#include <functional>

class AntesDeSentencia {
public:
    explicit AntesDeSentencia(std::function<void(const QString &)> accion) : accion_(std::move(accion))
    {
        activa_() = this;
        QLoggingCategory::setFilterRules(QStringLiteral("orv.data.sql.debug=true"));
        previo_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &c, const QString &m) {
            AntesDeSentencia *a = activa_();
            if (!a || a->corriendo_ || !c.category || QLatin1String(c.category) != QLatin1String("orv.data.sql"))
                return;
            // The action's own statements are not logged: a message logged
            // inside the handler would go to the terminal.
            a->corriendo_ = true;
            QLoggingCategory::setFilterRules(QStringLiteral("orv.data.sql.debug=false"));
            a->accion_(m);
            QLoggingCategory::setFilterRules(QStringLiteral("orv.data.sql.debug=true"));
            a->corriendo_ = false;
        });
    }
    ~AntesDeSentencia()
    {
        qInstallMessageHandler(previo_);
        QLoggingCategory::setFilterRules(QStringLiteral("orv.data.sql.debug=false"));
        activa_() = nullptr;
    }
    AntesDeSentencia(const AntesDeSentencia &) = delete;
    AntesDeSentencia &operator=(const AntesDeSentencia &) = delete;

private:
    static AntesDeSentencia *&activa_()
    {
        static AntesDeSentencia *a = nullptr;
        return a;
    }
    std::function<void(const QString &)> accion_;
    QtMessageHandler previo_ = nullptr;
    bool corriendo_ = false;
};
