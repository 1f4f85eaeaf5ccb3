#pragma once
// A picture of random opaque colours: any pixel out of place shows, and the same seed
// always gives the same picture.

#include <QImage>

#include <random>

inline QImage Noise(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, 0xFF000000u | (random() & 0xFFFFFFu));
    return image;
}
