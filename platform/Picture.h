#pragma once
// A picture as the platform's loader, clipboard or surface hands it over. Its pixels stay
// with the toolkit; the engine and the document only learn its size and pass it back to
// the surface, the saver, the clipboard or the printer.

#include <memory>

namespace platform {

enum class PictureKind {
    Bitmap,   // a raster picture: stretching it scales its pixels
    Metafile, // a vector picture: every size is rendered afresh
};

class Picture {
public:
    virtual ~Picture() = default;
    // Natural size in pixels (a metafile's at 96 pixels per inch).
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual PictureKind Kind() const = 0;
};

using PicturePtr = std::shared_ptr<const Picture>;

} // namespace platform
