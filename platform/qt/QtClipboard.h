#pragma once
// The system clipboard. A picture we put there is offered as a Windows bitmap and as
// PNG, each made only when another program asks for it (a metafile also as itself);
// inside the program the picture object itself comes back, with no encoding at all.

#include "platform/Services.h"

class QMimeData;

namespace platform::qt {

class QtPictureLoader;

// The picture in what another program offers, by clipboard or by drag and drop: a
// metafile as itself, else a raster format, else a local file it names. Failure when
// there is none.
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
