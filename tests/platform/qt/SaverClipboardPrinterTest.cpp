// Pictures out: the bitmap saver, the clipboard and the printer.

#include "FileSizeLimit.h"
#include "MetafileFixtures.h"
#include "NoisePicture.h"
#include "PdfPlacement.h"
#include "RasterFixtures.h"

#include "platform/Failure.h"
#include "platform/qt/BitmapSaver.h"
#include "platform/qt/DrawingSurfaceWidget.h"
#include "platform/qt/PictureLoader.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtFileWriter.h"
#include "platform/qt/QtPicture.h"
#include "platform/qt/QtPrinter.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <random>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace fixtures;
using platform::Failure;
using platform::PictureKind;
using platform::qt::AsQtPicture;
using platform::qt::BitmapPicture;
using platform::qt::EncodeBitmap24;
using platform::qt::QtClipboard;
using platform::qt::QtFileWriter;
using platform::qt::QtPictureLoader;
using platform::qt::QtPictureSaver;
using platform::qt::QtPrinter;

namespace {

// Whole contents of a file for byte-for-byte checks; a file that cannot be opened reads as an
// empty array, which then fails any comparison with expected bytes.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

TEST(SaverClipboardPrinterTest, WritesA24BitBitmapAt96DpiAtExactlyThePathGiven)
{
    // QTemporaryDir removes the folder and everything in it when the test ends.
    QTemporaryDir dir;
    const QString path = dir.filePath("measured"); // no extension, and none is added
    const QImage image = Noise(37, 23, 1);
    QtPictureSaver().SaveBitmap(BitmapPicture(image), path.toStdString());

    // Hidden files are listed too, so a leftover temporary file beside the target would show up
    // here, dot-named or not.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"measured"});
    const QByteArray bytes = ReadAll(path);
    ASSERT_GE(bytes.size(), 54);
    EXPECT_TRUE(bytes.startsWith("BM"));
    // Bitmap rows are padded to a multiple of four bytes: 37 pixels at 3 bytes make 111, rounded
    // up to 112, so the file is 54 + 112 × 23 = 2630 bytes.
    const int rowBytes = (37 * 3 + 3) / 4 * 4;
    // Offset 2 of the file header holds the whole file's size, which must match what was actually
    // written.
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 2), quint32(bytes.size()));
    EXPECT_EQ(bytes.size(), 54 + rowBytes * 23);
    // Offset 28 is the bits-per-pixel field of the 40-byte info header that follows the 14-byte
    // file header.
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 28), 24);
    // 96 dots per inch is 96 / 0.0254 ≈ 3779.5 per metre, stored rounded as 3780; offsets 38 and
    // 42 hold the horizontal and vertical values.
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 38), 3780u); // pixels per metre
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 42), 3780u);

    const auto loaded = QtPictureLoader().Load(path.toStdString());
    // The loaded image is converted to RGB32 so the check compares pixels, not the format the
    // loader chose.
    EXPECT_EQ(AsQtPicture(*loaded).ToImage().convertToFormat(QImage::Format_RGB32), image);
}

TEST(SaverClipboardPrinterTest, ReplacesAnExistingFileWithTheCompleteNewOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.bmp");
    QtPictureSaver saver;
    saver.SaveBitmap(BitmapPicture(Noise(20, 10, 1)), path.toStdString());
    // The first file gets owner read-write plus read for others, so the check below can tell
    // whether the second save kept those bits.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    const QImage second = Noise(31, 17, 2);
    // A different size and seed, so a partly replaced file could not match by chance.
    saver.SaveBitmap(BitmapPicture(second), path.toStdString());

    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"picture.bmp"});
    // Read back with Qt's own reader, apart from the program's loader.
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), second);
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadOther | QFile::WriteOther), QFile::ReadOther)
        << "the replaced file's permissions are kept";
}

TEST(SaverClipboardPrinterTest, AFailedSaveLeavesTheOldFileIntact)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.bmp");
    QFile old(path);
    old.open(QIODevice::WriteOnly);
    old.write("the user's earlier picture");
    old.close();

    {
        // A 64 KiB file-size limit for this block only: a 300 × 300 bitmap has 900-byte rows, 54 +
        // 270000 bytes in all, so the save must fail part way. The limit ends with the block,
        // before the old file is read back.
        const support::FileSizeLimit full(rlim_t{64} << 10);
        EXPECT_THROW(QtPictureSaver().SaveBitmap(BitmapPicture(Noise(300, 300, 3)), path.toStdString()), Failure);
    }

    EXPECT_EQ(ReadAll(path), QByteArray("the user's earlier picture"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"picture.bmp"})
        << "nothing left beside it";

    // A folder that does not exist and, below, an empty image must each fail with Failure.
    EXPECT_THROW(QtPictureSaver().SaveBitmap(BitmapPicture(Noise(4, 4, 4)), dir.filePath("no/such/dir").toStdString()),
                 Failure);
    EXPECT_THROW(QtPictureSaver().SaveBitmap(BitmapPicture(QImage()), path.toStdString()), Failure);
}

namespace {

// The two ways a file of ours is replaced whole: a picture saved as a bitmap, and any
// other file (an exported results log). Each writes bytes of its own for a seed and
// returns them, as the file must then hold them.
struct Writer {
    // Shown in SCOPED_TRACE so a failing check names the writer it came from.
    const char* name;
    // Writes a size-by-size payload made from the seed to the path and returns the exact bytes the
    // file must hold afterwards.
    std::function<QByteArray(const std::string& path, int seed, int size)> write;
};

std::vector<Writer> Writers()
{
    return {
        {"the bitmap saver",
         [](const std::string& path, int seed, int size) {
             const QImage image = Noise(size, size, unsigned(seed));
             QtPictureSaver().SaveBitmap(BitmapPicture(image), path);
             QByteArray bytes;
             // The expected file is the same image encoded in memory, each chunk appended to bytes
             // as the encoder hands it over.
             EncodeBitmap24(image, [&bytes](const char* data, std::size_t n) {
                 bytes.append(data, qsizetype(n));
                 return true;
             });
             return bytes;
         }},
        {"the file writer",
         [](const std::string& path, int seed, int size) {
             // size × size × 3 bytes all equal to char(seed); for size 9 that is 243 bytes.
             std::string bytes(std::size_t(size) * std::size_t(size) * 3, char(seed));
             QtFileWriter().WriteFile(path, bytes);
             return QByteArray::fromStdString(bytes);
         }},
    };
}

// Stands for a file the user had before; the tests check it is either replaced whole or left
// exactly as it was.
void WriteOld(const QString& path)
{
    QFile old(path);
    old.open(QIODevice::WriteOnly);
    old.write("the user's earlier file");
}

// Hidden and System are both included so dot-named files and, on Unix, dangling symbolic links are
// counted too.
QStringList FilesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System); }

} // namespace

TEST(SaverClipboardPrinterTest, EveryLegalNameIsWrittenUnder)
{
    // A file name may take 255 bytes; whatever the new file is called while it is
    // written must fit beside the longest.
    for (const Writer& writer : Writers()) {
        // Lengths at and just below the 255-byte limit, each ending in .bmp.
        for (const int length : {249, 252, 255}) {
            SCOPED_TRACE(std::string(writer.name) + ", " + std::to_string(length) + " bytes");
            QTemporaryDir dir;
            // length − 4 letters plus ".bmp" gives exactly length bytes, e.g. 251 + 4 = 255.
            const QString name = QString(length - 4, QLatin1Char('n')) + QStringLiteral(".bmp");
            // The length doubles as the seed, so each case writes different bytes; size 9 keeps
            // the files small.
            const QByteArray bytes = writer.write(dir.filePath(name).toStdString(), length, 9);
            EXPECT_EQ(FilesIn(dir.path()), QStringList{name});
            EXPECT_EQ(ReadAll(dir.filePath(name)), bytes);
        }
    }
}

TEST(SaverClipboardPrinterTest, AWriteKilledPartWayLeavesTheOldFileAndNothingBeside)
{
    for (const Writer& writer : Writers()) {
        SCOPED_TRACE(writer.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("picture.bmp");
        WriteOld(path);

        // Past the file-size limit the kernel kills the process in the middle of a write,
        // as a kill -9 during a long save does.
        const auto writeUntilKilled = [&] {
            // Default handling of SIGXFSZ makes going past the limit end the process at once
            // instead of failing the write.
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit small{};
            getrlimit(RLIMIT_FSIZE, &small);
            // 64 KiB, far below the roughly 270000 bytes either writer produces for size 300.
            small.rlim_cur = rlim_t{64} << 10;
            setrlimit(RLIMIT_FSIZE, &small);
            writer.write(path.toStdString(), 3, 300);
            // Reached only if the write finished without being killed, which makes EXPECT_EXIT
            // fail because the child exited instead of dying by the signal.
            std::_Exit(0);
        };
        // EXPECT_EXIT runs the lambda in a child process, so the lowered limit and the signal
        // setting never reach the rest of the test run.
        EXPECT_EXIT(writeUntilKilled(), ::testing::KilledBySignal(SIGXFSZ), "");

        EXPECT_EQ(ReadAll(path), QByteArray("the user's earlier file"));
        EXPECT_EQ(FilesIn(dir.path()), QStringList{"picture.bmp"});
    }
}

TEST(SaverClipboardPrinterTest, AWriteOverASymbolicLinkReplacesItsTargetAndKeepsTheLink)
{
    struct Case {
        const char* name;
        const char* target;  // what the link "links/picture.bmp" holds
        const char* written; // the file that must hold the new bytes, from the top folder
    };
    const Case cases[] = {
        {"a relative link to another folder", "../files/picture.bmp", "files/picture.bmp"},
        {"a link to a link", "middle.bmp", "files/last.bmp"},
        {"a link to a file not made yet", "../files/new.bmp", "files/new.bmp"},
    };
    for (const Writer& writer : Writers()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(writer.name) + ", " + c.name);
            QTemporaryDir dir;
            QDir top(dir.path());
            top.mkdir("links");
            top.mkdir("files");
            const QString link = top.filePath("links/picture.bmp");
            // For the chain, links/middle.bmp points by absolute path at files/last.bmp, and
            // picture.bmp then points at middle.bmp by a relative name.
            if (QLatin1String(c.target) == QLatin1String("middle.bmp"))
                QFile::link(top.filePath("files/last.bmp"), top.filePath("links/middle.bmp"));
            // symlink stores the target text as given, so relative targets resolve against the
            // links folder.
            ASSERT_EQ(::symlink(c.target, link.toLocal8Bit().constData()), 0);
            const QStringList linksBefore = FilesIn(top.filePath("links"));
            const QString written = top.filePath(c.written);
            // The file-not-made-yet case leaves the link dangling; every other target starts out
            // holding the old contents.
            if (QLatin1String(c.written) != QLatin1String("files/new.bmp"))
                WriteOld(written);

            const QByteArray bytes = writer.write(link.toStdString(), 6, 11);

            // readlink adds no terminator; the zeroed buffer and the one byte kept free give
            // EXPECT_STREQ a terminated string.
            char held[256] = {};
            EXPECT_GT(::readlink(link.toLocal8Bit().constData(), held, sizeof held - 1), 0) << "the link stays a link";
            EXPECT_STREQ(held, c.target);
            EXPECT_EQ(ReadAll(written), bytes);
            // Dangling links are listed too, so anything left beside the link, or a link lost,
            // changes this list.
            EXPECT_EQ(FilesIn(top.filePath("links")), linksBefore) << "nothing added beside the link";
            // The target's folder must hold just the target, with nothing written beside it.
            EXPECT_EQ(FilesIn(top.filePath("files")), QStringList{QFileInfo(written).fileName()});
        }
    }
}

TEST(SaverClipboardPrinterTest, APictureComesBackInTheSameProcessPixelForPixel)
{
    QtPictureLoader loader;
    QtClipboard clipboard(loader);
    const QImage image = Noise(41, 29, 5);
    clipboard.Clear();
    // true asks for the picture as a bitmap; the metafile test below shows false keeps a metafile
    // as it is.
    clipboard.SetPicture(BitmapPicture(image), true);
    const auto picture = clipboard.GetPicture();
    EXPECT_EQ(picture->Kind(), PictureKind::Bitmap);
    EXPECT_EQ(AsQtPicture(*picture).ToImage(), image);

    // What other programs are offered decodes to the same pixels.
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(offered);
    for (const char* type : {"image/bmp", "image/png"}) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(offered->hasFormat(type));
        EXPECT_EQ(QImage::fromData(offered->data(type)).convertToFormat(QImage::Format_RGB32), image);
    }

    clipboard.Clear();
    // Once cleared, asking for a picture throws Failure rather than returning nothing.
    EXPECT_THROW(clipboard.GetPicture(), Failure);
}

TEST(SaverClipboardPrinterTest, AMetafileStaysAMetafileUnlessABitmapIsAskedFor)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("a.emf"));
    file.open(QIODevice::WriteOnly);
    file.write(TestEmf());
    file.close();
    QtPictureLoader loader;
    const auto metafile = loader.Load(file.fileName().toStdString());
    QtClipboard clipboard(loader);

    // With false the metafile is offered as its own EMF bytes, unchanged.
    clipboard.SetPicture(*metafile, false);
    EXPECT_EQ(clipboard.GetPicture()->Kind(), PictureKind::Metafile);
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data("image/x-emf"), TestEmf());

    // With true it is rendered to a bitmap equal to the loaded metafile's own rendering, and EMF
    // is then no longer offered.
    clipboard.SetPicture(*metafile, true);
    const auto bitmap = clipboard.GetPicture();
    EXPECT_EQ(bitmap->Kind(), PictureKind::Bitmap);
    EXPECT_EQ(AsQtPicture(*bitmap).ToImage(), AsQtPicture(*metafile).ToImage());
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat("image/x-emf"));
}

TEST(SaverClipboardPrinterTest, TakesWhatOtherProgramsPutThere)
{
    QTemporaryDir dir;
    const QImage image = QuadrantImage(16, 12);
    const QString pngPath = dir.filePath("copied.png");
    image.save(pngPath);
    QtPictureLoader loader;
    QtClipboard clipboard(loader);
    QClipboard* system = QGuiApplication::clipboard();

    struct Case {
        const char* name;
        // Makes a fresh QMimeData per case, because setMimeData hands ownership to the clipboard.
        std::function<QMimeData*()> make;
        PictureKind kind;
    };
    const Case cases[] = {
        {"bitmap data",
         [] {
             auto* data = new QMimeData;
             data->setData("image/bmp", Bmp(16, 12, 24));
             return data;
         },
         PictureKind::Bitmap},
        {"png data",
         [&] {
             auto* data = new QMimeData;
             data->setData("image/png", Encoded(image, "png"));
             return data;
         },
         PictureKind::Bitmap},
        {"a file reference",
         [&] {
             auto* data = new QMimeData;
             data->setUrls({QUrl::fromLocalFile(pngPath)});
             return data;
         },
         PictureKind::Bitmap},
        {"a metafile",
         [] {
             auto* data = new QMimeData;
             data->setData("image/x-wmf", TestWmf(true));
             return data;
         },
         PictureKind::Metafile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system->setMimeData(c.make());
        const auto picture = clipboard.GetPicture();
        EXPECT_EQ(picture->Kind(), c.kind);
        if (c.kind == PictureKind::Bitmap) {
            // Every bitmap route must decode to the 16 × 12 quadrant image, converted to RGB32 so
            // the decoder's choice of format does not matter.
            EXPECT_EQ(AsQtPicture(*picture).ToImage().convertToFormat(QImage::Format_RGB32), image);
        } else {
            // A metafile is checked by its reported size only.
            EXPECT_EQ(QSize(picture->Width(), picture->Height()), QSize(200, 100));
        }
    }

    // Text alone is no picture and must fail.
    system->setText("just words");
    EXPECT_THROW(clipboard.GetPicture(), Failure);
    auto* damaged = new QMimeData;
    // 60 bytes hold the 54 bytes of headers and 6 bytes of pixels, against the 12 rows of 48 bytes
    // (16 × 3) the header promises.
    damaged->setData("image/bmp", Bmp(16, 12, 24).left(60));
    system->setMimeData(damaged);
    EXPECT_THROW(clipboard.GetPicture(), Failure);
}

TEST(SaverClipboardPrinterTest, AnOfferIsAskedForItsFormatsOnceAndARefusalNamesWhatTheReaderFound)
{
    // Another program's offer as the clipboard or a drop hands it over, counting the
    // questions asked of it.
    class Offer final : public platform::qt::OfferedData {
    public:
        std::map<QString, QByteArray> data;
        std::string silence; // a reason: the other program does not answer at all
        int formatQuestions = 0, dataQuestions = 0;
        QStringList Formats() override
        {
            ++formatQuestions;
            // A non-empty silence makes the listing itself fail, as an owner that never replies
            // would.
            if (!silence.empty())
                throw Failure(silence);
            QStringList list;
            for (const auto& entry : data)
                list << entry.first;
            return list;
        }
        QByteArray Data(const QString& type) override
        {
            ++dataQuestions;
            // at() throws std::out_of_range for a type not listed, which is no Failure and would
            // escape the catch below, so only listed formats may be asked for.
            return data.at(type);
        }
    };
    const QByteArray png = Encoded(QuadrantImage(64, 48), "png");
    struct Case {
        const char* name;
        std::map<QString, QByteArray> data;
        std::string silence;
        const char* reason;
    };
    // The third argument to PictureFromOffer is the text used when the offered picture has no
    // bytes, as the "empty" case shows. Where a damaged bitmap sits beside an empty PNG, the
    // bitmap's finding, "cut short", is the one named.
    const Case cases[] = {
        {"cut in half", {{"image/png", png.left(png.size() / 2)}}, {}, "the picture is cut short"},
        {"empty", {{"image/png", {}}}, {}, "the clipboard's picture is empty"},
        {"a damaged bitmap beside an empty PNG",
         {{"image/bmp", Bmp(16, 12, 24).left(60)}, {"image/png", {}}},
         {},
         "the picture is cut short"},
        {"words only", {{"text/plain", "just words"}}, {}, "no picture is offered"},
        {"an owner that does not answer",
         {},
         "the other program did not hand over its picture",
         "the other program did not hand over its picture"},
    };
    QtPictureLoader loader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Offer offer;
        offer.data = c.data;
        offer.silence = c.silence;
        try {
            platform::qt::PictureFromOffer(offer, loader, "the clipboard's picture is empty");
            ADD_FAILURE() << "taken";
        } catch (const Failure& failure) {
            EXPECT_EQ(std::string(failure.what()), c.reason);
        }
        // The formats are asked for exactly once, even when the answer is a throw.
        EXPECT_EQ(offer.formatQuestions, 1);
        // Each format's data is asked for once at most, so there are no more data questions than
        // formats.
        EXPECT_LE(offer.dataQuestions, int(c.data.size())) << "each format asked for once at most";
    }
}

TEST(SaverClipboardPrinterTest, PrintsAPictureAtItsPhysicalSizeWhereItIsPlaced)
{
    struct Case {
        const char* name;
        QSize pixels;
        double xTwips, yTwips;
        Placed expected; // points
    };
    // 96 pixels make an inch of 72 points; 20 twips make a point.
    const Case cases[] = {
        {"at zoom 1, the print command's place", {192, 96}, 0, 50, {0, 2.5, 144, 72}},
        {"at zoom 2, twice as large", {384, 192}, 0, 50, {0, 2.5, 288, 144}},
        {"an inch in and half an inch down", {96, 96}, 1440, 720, {72, 36, 72, 72}},
    };
    // 192 × 96 pixels is 2 × 1 inch, 144 × 72 points; 50 twips down is 2.5 points; 1440 and 720
    // twips are 72 and 36 points.
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same path is reused; each case writes a new file there and reads it before the next.
        const QString pdf = dir.filePath("page.pdf");
        QImage image(c.pixels, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QtPrinter printer(pdf);
        printer.PaintPicture(BitmapPicture(image), c.xTwips, c.yTwips);
        printer.EndDoc();

        // PlacedImages lists each image drawn on the PDF page with its place; a small picture must
        // be drawn as one.
        const std::vector<Placed> placed = PlacedImages(ReadAll(pdf));
        ASSERT_EQ(placed.size(), 1u);
        // The printer's own resolution rounds positions to 1/1200 inch: 0.06 point.
        EXPECT_NEAR(placed[0].left, c.expected.left, 0.07);
        EXPECT_NEAR(placed[0].top, c.expected.top, 0.07);
        EXPECT_NEAR(placed[0].width, c.expected.width, 0.07);
        EXPECT_NEAR(placed[0].height, c.expected.height, 0.07);
    }
}

TEST(SaverClipboardPrinterTest, ReportsWhatCannotBePrinted)
{
    QTemporaryDir dir;
    QtPrinter printer(dir.filePath("page.pdf"));
    // EndDoc with no page painted throws.
    EXPECT_THROW(printer.EndDoc(), Failure) << "nothing to send";
    EXPECT_THROW(printer.PaintPicture(BitmapPicture(QImage()), 0, 0), Failure);

    QtPrinter unwritable(dir.filePath("no/such/dir/page.pdf"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::black);
    // The failure may come from PaintPicture or from EndDoc, so both calls sit inside the one
    // expectation.
    EXPECT_THROW(
        {
            unwritable.PaintPicture(BitmapPicture(image), 0, 0);
            unwritable.EndDoc();
        },
        Failure);
}

TEST(SaverClipboardPrinterTest, WithNoPrinterSetUpTheDefaultPrinterFails)
{
    // Skipped wherever a printer is set up, since the default printer would really print.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has a printer; the test would print on it";
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::black);
    // No path, so the page goes to the default printer.
    QtPrinter printer;
    printer.PaintPicture(BitmapPicture(image), 0, 50);
    EXPECT_THROW(printer.EndDoc(), Failure);
}

namespace {

// CUPS_SERVER for the scope: where the print service is looked for.
class PrintServer {
public:
    // Remembers whether CUPS_SERVER was set and to what, then points it at the given socket.
    explicit PrintServer(const QString& socket)
        : saved_(qgetenv("CUPS_SERVER")), had_(qEnvironmentVariableIsSet("CUPS_SERVER"))
    {
        qputenv("CUPS_SERVER", socket.toLocal8Bit());
    }
    ~PrintServer()
    {
        // had_ tells a variable set to empty apart from one not set, so the environment comes back
        // exactly as it was.
        if (had_)
            qputenv("CUPS_SERVER", saved_);
        else
            qunsetenv("CUPS_SERVER");
    }
    // Copies are refused so the variable is restored once only.
    PrintServer(const PrintServer&) = delete;
    PrintServer& operator=(const PrintServer&) = delete;

private:
    QByteArray saved_;
    bool had_;
};

// The reason EndDoc gives for a page sent to the default printer, and how often a timer
// of the window's thread ran while it waited.
std::pair<std::string, int> PrintFails(int serviceLimitMs)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::black);
    // No path, and a limit in milliseconds on how long the print service may take.
    QtPrinter printer({}, serviceLimitMs);
    printer.SetDocumentName("Tessamark - photo.jpg");
    printer.PaintPicture(BitmapPicture(image), 0, 50);
    QTimer frame;
    int frames = 0;
    // The timer fires only while the event loop keeps running during EndDoc, so frames shows
    // whether waiting on the service blocks the window.
    QObject::connect(&frame, &QTimer::timeout, [&frames] { ++frames; });
    frame.start(20);
    try {
        printer.EndDoc();
    } catch (const Failure& failure) {
        return {failure.what(), frames};
    }
    // "printed" comes back when EndDoc does not throw, so a case expecting a reason fails visibly.
    return {"printed", frames};
}

} // namespace

TEST(SaverClipboardPrinterTest, APrintServiceThatDoesNotAnswerOrDoesNotRunIsNamedWhileTheWindowRuns)
{
    QTemporaryDir dir;
    {
        // A server that takes connections and never answers, as a stopped cupsd does.
        const QString socketPath = dir.filePath("stalled.sock");
        // A Unix socket that listens but never accepts or reads: connections succeed through the
        // backlog of 8, yet no reply ever comes.
        const int stalled = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The zeroed address and the length minus one keep the path terminated.
        std::strncpy(address.sun_path, socketPath.toLocal8Bit().constData(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(stalled, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(stalled, 8), 0);
        const PrintServer server(socketPath);
        // With a 1000 ms limit and a 20 ms timer, 10 ticks or more means the window ran for at
        // least 200 ms of the wait.
        const auto [reason, frames] = PrintFails(1000);
        ::close(stalled);
        EXPECT_EQ(reason, "the print service does not answer");
        EXPECT_GE(frames, 10) << "the window's timers ran while the service was asked";
    }
    {
        // A path where nothing was ever bound, so the connection is refused outright.
        const PrintServer server(dir.filePath("nothing-listens.sock"));
        EXPECT_EQ(PrintFails(1000).first, "the print service is not running");
    }
}

TEST(SaverClipboardPrinterTest, ThePrintedDocumentIsNamedAsTold)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("page.pdf");
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::black);
    QtPrinter printer(pdf);
    printer.SetDocumentName("Tessamark - caf\xE9 & photo.jpg"); // a Latin-1 name, as the file system holds it
    printer.PaintPicture(BitmapPicture(image), 0, 50);
    printer.EndDoc();
    // As poppler reads it.
    QProcess info;
    // pdfinfo reads the title as an outside reader would, so the byte E9 must arrive as the
    // character é.
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished(20000) && info.exitCode() == 0) << "poppler's pdfinfo is needed";
    const QStringList lines = QString::fromUtf8(info.readAllStandardOutput()).split('\n');
    // Exactly one Title line must be found; simplified then drops the padding pdfinfo puts after
    // the label.
    const QStringList title = lines.filter(QRegularExpression("^Title:"));
    ASSERT_EQ(title.size(), 1) << lines.join('\n').toStdString();
    EXPECT_EQ(title[0].simplified(), QStringLiteral("Title: Tessamark - caf\u00E9 & photo.jpg"));
}

namespace {

// A zoomed surface with lines across its tiles, taller than one band of rows, and the
// whole image it shows.
struct DrawnSurface {
    DrawnSurface()
    {
        // A 301 × 613 surface, taller than one band, painted with a 151 × 307 picture stretched to
        // 302 × 614, a little past its edges.
        surface.Move(0, 0, 301, 613);
        surface.PaintPicture(BitmapPicture(Noise(151, 307, 9)), 302, 614);
        surface.SetDrawWidth(5);
        // A 5-pixel inverting diagonal that starts and ends off the surface, then a red vertical
        // line past top and bottom, both crossing tiles.
        surface.SetDrawMode(platform::DrawMode::Invert);
        surface.Line(-10, 20, 320, 590, 0);
        surface.SetDrawMode(platform::DrawMode::Copy);
        surface.Line(150, -5, 150, 700, platform::Rgb(255, 0, 0));
        // snapshot and shown are taken together, with no drawing between, so the tests can require
        // them to match.
        snapshot = surface.Image();
        shown = surface.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    platform::qt::DrawingSurfaceWidget surface;
    platform::PicturePtr snapshot;
    QImage shown;
};

} // namespace

TEST(SaverClipboardPrinterTest, ASnapshotIsSavedCopiedAndPrintedWhole)
{
    DrawnSurface drawn;
    ASSERT_EQ(drawn.shown.size(), QSize(301, 613));
    // Later lines do not reach a snapshot already taken.
    drawn.surface.Line(0, 0, 300, 612, platform::Rgb(0, 255, 0));

    QTemporaryDir dir;
    const QString path = dir.filePath("surface.bmp");
    // Saved after the later green line, so the file must still show the surface as it was at the
    // snapshot.
    QtPictureSaver().SaveBitmap(*drawn.snapshot, path.toStdString());
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), drawn.shown);
    // And as another program reads it: ImageMagick counts the pixels that differ.
    ASSERT_TRUE(drawn.shown.save(dir.filePath("shown.png")));
    QProcess compare;
    // AE counts the differing pixels and prints them on standard error; the check runs only when
    // ImageMagick started and exited normally, so a machine without it skips it.
    compare.start("compare", {"-metric", "AE", dir.filePath("shown.png"), path, "null:"});
    if (compare.waitForFinished() && compare.exitStatus() == QProcess::NormalExit) {
        EXPECT_EQ(compare.readAllStandardError().trimmed(), "0");
    }

    QtPictureLoader loader;
    QtClipboard clipboard(loader);
    clipboard.SetPicture(*drawn.snapshot, true);
    EXPECT_EQ(AsQtPicture(*clipboard.GetPicture()).ToImage(), drawn.shown);
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(offered);
    // The bitmap offered to other programs must decode to the same pixels.
    EXPECT_EQ(QImage::fromData(offered->data("image/bmp")).convertToFormat(QImage::Format_RGB32), drawn.shown);

    // Printed in bands that together cover the picture's physical size, edge to edge.
    const QString pdf = dir.filePath("page.pdf");
    QtPrinter printer(pdf);
    // 1440 and 720 twips place the picture 72 points in and 36 points down.
    printer.PaintPicture(*drawn.snapshot, 1440, 720);
    printer.EndDoc();
    std::vector<Placed> placed = PlacedImages(ReadAll(pdf));
    // The snapshot is taller than one band, so at least two placements are expected.
    ASSERT_GE(placed.size(), 2u);
    // Sorted by top so the checks do not depend on the order the bands take in the PDF.
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.top < b.top; });
    EXPECT_NEAR(placed.front().top, 36, 0.07);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        EXPECT_NEAR(placed[i].left, 72, 0.07);
        // 301 pixels at 0.75 points each is 225.75 points wide.
        EXPECT_NEAR(placed[i].width, 301 * 0.75, 0.07);
        if (i > 0) {
            // Each band must start where the one above ended, with no gap or overlap.
            EXPECT_NEAR(placed[i].top, placed[i - 1].top + placed[i - 1].height, 0.07) << "band " << i;
        }
    }
    // The last band ends at 36 + 613 × 0.75 = 495.75 points.
    EXPECT_NEAR(placed.back().top + placed.back().height, 36 + 613 * 0.75, 0.07);
    // Leaves the system clipboard empty for whatever runs next.
    clipboard.Clear();
}
