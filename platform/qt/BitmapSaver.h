#pragma once
// Windows bitmap output: 24 bits a pixel, 96 pixels per inch, rows bottom up.

#include "platform/Services.h"

#include <QImage>

#include <functional>

namespace platform::qt {

class QtPicture;

// Hands the bytes of a 24-bit bitmap file of image to write, a block at a time; stops
// and returns false as soon as write does. Transparent pixels stand on white.
bool EncodeBitmap24(const QImage& image, const std::function<bool(const char* data, std::size_t size)>& write);
// The same for any picture of ours at its own size; a snapshot of the drawing surface
// is read a band of rows at a time, never as one whole image.
bool EncodeBitmap24(const QtPicture& picture, const std::function<bool(const char* data, std::size_t size)>& write);

class QtPictureSaver final : public platform::PictureSaver {
public:
    // Replaces the file whole, as FileReplacement does: an existing file is replaced only
    // by a complete new one, a failed or killed save leaves it as it was and nothing
    // beside it, and a symbolic link is written through.
    void SaveBitmap(const Picture& picture, const std::string& path) override;
};

} // namespace platform::qt
