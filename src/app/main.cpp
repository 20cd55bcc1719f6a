// SPDX-License-Identifier: LicenseRef-Orvelina
#include <QApplication>
#include <QLabel>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("orvelina"));
    app.setApplicationVersion(QStringLiteral(ORV_VERSION));
    if (app.arguments().contains(QStringLiteral("--version"))) {
        QTextStream(stdout) << "Facturacion Orvelina " << ORV_VERSION << Qt::endl;
        return 0;
    }
    QLabel label(QStringLiteral("Facturacion Orvelina ") + QStringLiteral(ORV_VERSION));
    label.show();
    return app.exec();
}
