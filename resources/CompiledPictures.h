#pragma once

// The pictures of 256 colours or fewer, compiled into the program as the pixels
// the PNG reader gives for them (written at build time by pictures_to_source),
// so that showing one costs no decoding. Full-colour pictures are left to their
// PNG: as pixels they would take four bytes each.
struct CompiledPicture
{
    const char *name; // the file's name without ".png", in lower case
    int width;
    int height;
    int bytesPerLine;
    int format; // a QImage::Format
    int colourCount;
    const unsigned int *colours; // QRgb values, colourCount of them
    const unsigned char *bits; // height rows of bytesPerLine bytes, on a 32-bit boundary
};

// In name order.
extern const CompiledPicture compiledPictures[];
extern const int compiledPictureCount;
