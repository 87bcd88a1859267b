// Reference for the start-up benchmark: the least a Qt 6 game window can be,
// a main window with a menu bar and an empty client area of the game's size.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare Qt"));
    QMenu* game = window.menuBar()->addMenu(QStringLiteral("&Spiel"));
    game->addAction(QStringLiteral("&Neu"));
    game->addSeparator();
    QObject::connect(game->addAction(QStringLiteral("&Beenden")), &QAction::triggered, &window, &QWidget::close);
    window.menuBar()->addMenu(QStringLiteral("&Optionen"))->addAction(QStringLiteral("&Soundeffekte"));
    window.menuBar()->addMenu(QStringLiteral("&Hilfe"))->addAction(QStringLiteral("&Hilfe"));
    auto* client = new QWidget(&window);
    client->setFixedSize(700, 525);
    window.setCentralWidget(client);
    window.show();
    return QApplication::exec();
}
