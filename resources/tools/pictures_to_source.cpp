// Writes the C++ source of the compiled pictures (CompiledPictures.h): every given PNG whose
// decoded form is an indexed image (256 colours or fewer), as the PNG reader decodes it. Run by
// the build; the PNGs stay the pictures' only source.
//   pictures_to_source <output.cpp> <picture.png>...
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

struct Picture
{
    QString name;
    QImage image;
};

// The rows of an image; the padding that rounds a row up to whole words is written as zeros,
// so the same pictures always give the same source.
void writeRows(QTextStream &out, const QImage &image)
{
    const int used = (image.width() * image.depth() + 7) / 8;
    qsizetype written = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *row = image.constScanLine(y);
        for (int x = 0; x < image.bytesPerLine(); ++x, ++written)
            out << (written % 24 == 0 ? "\n   " : "") << ' ' << (x < used ? unsigned(row[x]) : 0u)
                << ',';
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: pictures_to_source <output.cpp> <picture.png>...\n");
        return 2;
    }
    QList<Picture> pictures;
    for (int i = 2; i < argc; ++i) {
        const QString path = QFile::decodeName(argv[i]);
        QImageReader reader(path, QByteArrayLiteral("png"));
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (image.isNull()) {
            std::fprintf(stderr, "pictures_to_source: cannot read %s: %s\n", argv[i],
                qPrintable(reader.errorString()));
            return 1;
        }
        if (image.colorCount() == 0)
            continue; // full colour: it stays a PNG
        pictures.append({ QFileInfo(path).completeBaseName().toLower(), image });
    }
    std::sort(pictures.begin(), pictures.end(),
        [](const Picture &a, const Picture &b) { return a.name < b.name; });

    QSaveFile file(QFile::decodeName(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        std::fprintf(stderr, "pictures_to_source: cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream out(&file);
    out << "// Written by pictures_to_source from resources/images at build time; not to be "
           "edited.\n"
           "#include \"CompiledPictures.h\"\n\nnamespace {\n";
    for (qsizetype n = 0; n < pictures.size(); ++n) {
        const QImage &image = pictures[n].image;
        // QImage wants the pixels it is given, and each of their rows, on a 32-bit boundary:
        // a byte array alone may start anywhere. The rows are whole words already.
        out << "\nalignas(4) const unsigned char bits" << n << "[] = {";
        writeRows(out, image);
        out << "\n};\nconst unsigned int colours" << n << "[] = {";
        const QList<QRgb> colours = image.colorTable();
        for (qsizetype c = 0; c < colours.size(); ++c)
            out << (c % 8 == 0 ? "\n   " : "") << " 0x" << QString::number(colours[c], 16) << "u,";
        out << "\n};\n";
    }
    out << "\n} // namespace\n\nextern const CompiledPicture compiledPictures[] = {\n";
    for (qsizetype n = 0; n < pictures.size(); ++n) {
        const QImage &image = pictures[n].image;
        out << "    { \"" << pictures[n].name << "\", " << image.width() << ", " << image.height()
            << ", " << image.bytesPerLine() << ", " << int(image.format()) << ", "
            << image.colorCount() << ", colours" << n << ", bits" << n << " },\n";
    }
    out << "};\nextern const int compiledPictureCount = " << pictures.size() << ";\n";
    out.flush();
    if (out.status() != QTextStream::Ok || !file.commit()) {
        std::fprintf(stderr, "pictures_to_source: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
