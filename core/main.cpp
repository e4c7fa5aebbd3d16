// Program entry: filled in by the start-up code.
#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("MORVEL Lager 2"));
    return 0;
}
