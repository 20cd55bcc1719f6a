// SPDX-License-Identifier: LicenseRef-Orvelina
// The start-up baseline: a bare Qt program that shows one empty main window
// and ends as soon as its message loop is idle, as the program does with
// ORV_EXIT_AFTER_START=1.
//   ventana_vacia [--texto]
// With --texto the window also shows one menu and one line of text: the
// least a window with words costs (the font list and one font loaded), the
// floor under any start-up that shows text, printed beside the goal.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <cstring>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow ventana;
    if (argc > 1 && std::strcmp(argv[1], "--texto") == 0) {
        ventana.menuBar()->addMenu(QStringLiteral("Archivo"));
        ventana.setCentralWidget(new QLabel(QStringLiteral("Facturación")));
    }
    ventana.showMaximized();
    ventana.activateWindow();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
