// SPDX-License-Identifier: LicenseRef-Orvelina
// The start-up baseline: a bare Qt program that shows one empty main window
// and ends as soon as its message loop is idle, as the program does with
// ORV_EXIT_AFTER_START=1.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow ventana;
    ventana.showMaximized();
    ventana.activateWindow();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
