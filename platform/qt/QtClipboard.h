#pragma once
// The system clipboard. A picture we put there is offered as a Windows bitmap and as
// PNG, each made only when another program asks for it (a metafile also as itself);
// inside the program the picture object itself comes back, with no encoding at all.

#include "platform/Services.h"

#include <QByteArray>
#include <QStringList>

class QMimeData;

namespace platform::qt {

class QtPictureLoader;

// What another program offers, by clipboard or by drag and drop.
class OfferedData {
public:
    virtual ~OfferedData() = default;
    // The formats offered, by their MIME names. Failure when the other program does not
    // say.
    virtual QStringList Formats() = 0;
    // The data in one of them. Failure when the other program does not hand it over.
    virtual QByteArray Data(const QString& type) = 0;
};

// The picture in what another program offers: a metafile as itself, else a raster
// format, else a local file it names. The formats are asked for once. Failure with the
// reason when there is none: nothing offered, the reader's reason for the data (cut
// short, and emptyReason for no data at all), or the other program's silence.
PicturePtr PictureFromOffer(OfferedData& offer, QtPictureLoader& loader, const char* emptyReason);
// The same for a drop's data.
PicturePtr PictureFromMimeData(const QMimeData& data, QtPictureLoader& loader);

class QtClipboard final : public platform::Clipboard {
public:
    // The loader reads what other programs put there: image data or a file reference.
    explicit QtClipboard(QtPictureLoader& loader) : loader_(loader) {}

    void Clear() override;
    void SetPicture(const Picture& picture, bool asBitmap) override;
    PicturePtr GetPicture() override;

private:
    QtPictureLoader& loader_;
};

} // namespace platform::qt
