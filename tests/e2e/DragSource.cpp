// Another program to drag from, for the end-to-end drop cases: a small window titled
// "dragsource" at the top-left corner; a press starts a drag of the file named on the
// command line, and the action the target took is printed ("drop result: 1" for a copy,
// 2 for a move, 0 for none) before the program ends. With --move the drag proposes a
// move, as a file manager does while Shift is held.

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class Source final : public QWidget {
public:
    Source(QString path, bool move) : path_(std::move(path)), move_(move) {}

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path_)});
        drag->setMimeData(data);
        const Qt::DropAction action =
            move_ ? drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction) : drag->exec(Qt::CopyAction);
        std::printf("drop result: %d\n", int(action));
        std::fflush(stdout);
        QApplication::quit();
    }

private:
    QString path_;
    bool move_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    Source source(QString::fromLocal8Bit(argv[1]), argc > 2 && QByteArray(argv[2]) == "--move");
    source.setWindowTitle(QStringLiteral("dragsource"));
    source.setGeometry(0, 0, 150, 150);
    source.show();
    return application.exec();
}
