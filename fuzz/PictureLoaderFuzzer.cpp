// The in-process picture loader: every raster kind, recognised by its content, with the
// size limits in force. A refusal is a Failure; anything else must be a picture we can show.

#include "platform/Failure.h"
#include "platform/qt/PictureLoader.h"

#include <QCoreApplication>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Qt's image readers are plugins, found through the application.
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const QImage image = platform::qt::DecodeRasterPicture(bytes);
        if (image.isNull() || image.width() > platform::qt::MaxPictureSide
            || image.height() > platform::qt::MaxPictureSide)
            std::abort(); // a picture that is no picture, or one the surface cannot show
    } catch (const platform::Failure&) {
    }
    return 0;
}
