// SPDX-License-Identifier: LicenseRef-Orvelina
// The start-up baseline: a bare Qt program that shows one empty main window
// and ends once the window has been drawn and its message loop is idle, as
// the program does with ORV_EXIT_AFTER_START=1 (its first activation comes
// with its first paint).
//   ventana_vacia [--texto]
// With --texto the window also shows one menu and one line of text: the
// least a window with words costs (the font list, one font loaded and its
// letters drawn), the floor under any start-up that shows text, printed
// beside the goal.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <cstring>

namespace {

// Ends the loop after its first paint. The window's children are drawn in
// the same pass, before the loop turns again.
class Ventana : public QMainWindow {
protected:
    void paintEvent(QPaintEvent *e) override
    {
        QMainWindow::paintEvent(e);
        if (!pintada_)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        pintada_ = true;
    }

private:
    bool pintada_ = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Ventana ventana;
    if (argc > 1 && std::strcmp(argv[1], "--texto") == 0) {
        ventana.menuBar()->addMenu(QStringLiteral("Archivo"));
        ventana.setCentralWidget(new QLabel(QStringLiteral("Facturación")));
    }
    ventana.showMaximized();
    ventana.activateWindow();
    // A window never drawn measures nothing: the run fails.
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); });
    return app.exec();
}
