// CommonDialog1 over Qt: open, save and colour on one object whose settings persist,
// with each dialog driven here as a user would.

#include "document/PictureDocument.h"
#include "platform/Failure.h"
#include "platform/qt/Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <unistd.h>

using platform::Failure;
using platform::Rgb;
using platform::qt::QtCommonDialog;

namespace {

// Acts on the modal dialog of this type as soon as it is up.
template <typename Dialog>
void WhenShown(std::function<void(Dialog&)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(*dialog);
        }
    });
    timer->start();
}

QStringList FilterTexts(QFileDialog& dialog)
{
    QStringList texts;
    if (auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    return texts;
}

const char* const OpenFilter = document::kOpenFilter;

// The names the dialog lists under the named filter, once its folder has been read.
QStringList Listed(QFileDialog& dialog, const QString& filter)
{
    dialog.selectNameFilter(filter);
    auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    auto read = [view] {
        QStringList names;
        for (int row = 0; view && row < view->model()->rowCount(view->rootIndex()); ++row)
            names << view->model()->index(row, 0, view->rootIndex()).data().toString();
        names.sort();
        return names;
    };
    // The folder is read in another thread: wait for its first names, then for the rest.
    if (!QTest::qWaitFor([&] { return read().size() >= 2; }))
        return {};
    QTest::qWait(100);
    return read();
}

// Writes an empty file under a name given as raw bytes, which QFile could not name.
void TouchRaw(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
}

} // namespace

TEST(CommonDialogTest, FilterTextsBecomeQtFiltersWithTheirDescriptionsWhole)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Bitmap files (*.bmp)|*.bmp", "Bitmap files (*.bmp) (*.bmp)"},
        {"Bitmaps (*.bmp,*.dib)|*.bmp;*.dib", "Bitmaps (*.bmp,*.dib) (*.bmp *.dib)"},
        {"All Picture Files|*.bmp;*.gif|All Files (*.*)|*.*", "All Picture Files (*.bmp *.gif);;All Files (*.*) (*)"},
        {"", ""},
    };
    for (const auto& [filter, expected] : cases)
        EXPECT_EQ(QtCommonDialog::QtFilter(filter), QString::fromLatin1(expected)) << filter;
}

TEST(CommonDialogTest, OpenShowsTheTitleAndFiltersAndRemembersTheChoice)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath("site plan.bmp");
    QFile(picture).open(QIODevice::WriteOnly);

    QtCommonDialog dialog(nullptr);
    dialog.SetDialogTitle("Open");
    dialog.SetFilter(OpenFilter);
    QString title;
    QStringList filters;
    WhenShown<QFileDialog>([&](QFileDialog& shown) {
        title = shown.windowTitle();
        filters = FilterTexts(shown);
        shown.selectNameFilter(shown.nameFilters().value(1));
        shown.selectFile(picture);
        QMetaObject::invokeMethod(&shown, "accept");
    });
    dialog.ShowOpen();
    EXPECT_EQ(dialog.FileName(), picture.toStdString());
    EXPECT_EQ(title, "Open");
    EXPECT_EQ(filters,
              (QStringList{"All Picture Files", "Bitmaps (*.bmp,*.dib)", "GIF Images (*.gif)", "JPEG Images (*.jpg)",
                           "Metafiles (*.wmf;*.emf)", "Icons (*.ico,*.cur)", "All Files (*.*)"}));

    // The next use starts from the last choice; a cancel changes nothing and fails.
    QStringList preselected;
    QString filter;
    WhenShown<QFileDialog>([&](QFileDialog& shown) {
        preselected = shown.selectedFiles();
        filter = shown.selectedNameFilter();
        shown.reject();
    });
    EXPECT_THROW(dialog.ShowOpen(), Failure);
    EXPECT_EQ(preselected, QStringList{picture});
    EXPECT_TRUE(filter.startsWith("Bitmaps (*.bmp,*.dib)")) << filter.toStdString();
    EXPECT_EQ(dialog.FileName(), picture.toStdString());
    EXPECT_EQ(dialog.DialogTitle(), "Open");
    EXPECT_EQ(dialog.Filter(), OpenFilter);
}

TEST(CommonDialogTest, TheOpenFilterShowsEveryNameAPictureGoesBy)
{
    QTemporaryDir dir;
    for (const char* name : {"a.jpg", "b.jpeg", "c.png", "d.tif", "e.tiff", "f.webp", "g.bmp", "notes.txt"})
        QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
    QtCommonDialog dialog(nullptr);
    dialog.SetFilter(OpenFilter);
    dialog.SetFileName(dir.filePath("a.jpg").toStdString());
    QStringList all, jpeg;
    WhenShown<QFileDialog>([&](QFileDialog& shown) {
        all = Listed(shown, shown.nameFilters().value(0));
        jpeg = Listed(shown, shown.nameFilters().value(3));
        shown.reject();
    });
    EXPECT_THROW(dialog.ShowOpen(), Failure);
    EXPECT_EQ(all, (QStringList{"a.jpg", "b.jpeg", "c.png", "d.tif", "e.tiff", "f.webp", "g.bmp"}));
    EXPECT_EQ(jpeg, (QStringList{"a.jpg", "b.jpeg"}));
}

TEST(CommonDialogTest, OpenFindsAFileWhoseNameIsNotUtf8ByTheNameItShows)
{
    // "café.bmp" from a Latin-1 folder: é is the byte 0xE9. Qt's dialog cannot list it;
    // typed as the user reads it, it is found.
    QTemporaryDir dir;
    const std::string raw = dir.path().toStdString() + "/caf\xE9.bmp";
    TouchRaw(raw);
    QtCommonDialog dialog(nullptr);
    dialog.SetFilter(OpenFilter);
    dialog.SetFileName(dir.filePath("other.bmp").toStdString());
    auto typeAndAccept = [](const QString& typed, QString* shown) {
        WhenShown<QFileDialog>([typed, shown](QFileDialog& open) {
            auto* edit = open.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (shown)
                *shown = edit->text();
            if (!typed.isEmpty())
                edit->setText(typed);
            // Where the dialog refuses the name, its complaint and then the dialog close.
            QTimer::singleShot(1000, [dialog = QPointer<QFileDialog>(&open)] {
                if (auto* complaint = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    complaint->reject();
                if (dialog)
                    dialog->reject();
            });
            QMetaObject::invokeMethod(&open, "accept");
        });
    };
    typeAndAccept(QStringLiteral("café.bmp"), nullptr);
    EXPECT_NO_THROW(dialog.ShowOpen());
    EXPECT_EQ(dialog.FileName(), raw);

    // The next Open offers it again under the name the user knows.
    QString offered;
    typeAndAccept({}, &offered);
    EXPECT_NO_THROW(dialog.ShowOpen());
    EXPECT_EQ(offered, QStringLiteral("café.bmp"));
    EXPECT_EQ(dialog.FileName(), raw);
    ::unlink(raw.c_str()); // QTemporaryDir cannot see the name to remove it
}

TEST(CommonDialogTest, SaveReturnsTheNameExactlyAsTyped)
{
    QTemporaryDir dir;
    QtCommonDialog dialog(nullptr);
    dialog.SetDialogTitle("Open"); // left behind by an earlier Open
    dialog.SetFileName(dir.filePath("earlier.bmp").toStdString());
    dialog.SetFilter("Bitmap files (*.bmp)|*.bmp");
    QString title;
    WhenShown<QFileDialog>([&](QFileDialog& shown) {
        title = shown.windowTitle();
        shown.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("measured"));
        QMetaObject::invokeMethod(&shown, "accept");
    });
    dialog.ShowSave();
    EXPECT_EQ(title, "Save As");
    EXPECT_EQ(dialog.FileName(), dir.filePath("measured").toStdString()) << "no extension is added";

    WhenShown<QFileDialog>([](QFileDialog& shown) { shown.reject(); });
    EXPECT_THROW(dialog.ShowSave(), Failure);
    EXPECT_EQ(dialog.FileName(), dir.filePath("measured").toStdString());
}

TEST(CommonDialogTest, ColourOpensOnTheCurrentColourAndKeepsTheChoice)
{
    QtCommonDialog dialog(nullptr);
    dialog.SetColour(Rgb(10, 20, 30));
    QColor initial;
    WhenShown<QColorDialog>([&](QColorDialog& shown) {
        initial = shown.currentColor();
        shown.setCurrentColor(QColor(200, 100, 50));
        QMetaObject::invokeMethod(&shown, "accept");
    });
    dialog.ShowColor();
    EXPECT_EQ(initial, QColor(10, 20, 30));
    EXPECT_EQ(dialog.GetColour(), Rgb(200, 100, 50));

    WhenShown<QColorDialog>([&](QColorDialog& shown) {
        initial = shown.currentColor();
        shown.setCurrentColor(QColor(1, 1, 1));
        shown.reject();
    });
    EXPECT_THROW(dialog.ShowColor(), Failure);
    EXPECT_EQ(initial, QColor(200, 100, 50));
    EXPECT_EQ(dialog.GetColour(), Rgb(200, 100, 50));
}
