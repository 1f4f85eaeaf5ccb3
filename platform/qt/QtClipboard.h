#pragma once
// The system clipboard. A picture we put there is offered as a Windows bitmap and as
// PNG, each made only when another program asks for it (a metafile also as itself);
// inside the program the picture object itself comes back, with no encoding at all.

#include "platform/Services.h"

namespace platform::qt {

class QtPictureLoader;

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
