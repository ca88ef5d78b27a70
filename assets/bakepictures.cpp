// A tool of the build: decodes the program's PNG pictures once, when the program is built, and
// writes their pixels as C++ source, so that the program shows them without decoding anything at
// start:
//   bakepictures OUTPUT.cpp PICTURE.png...
// Each picture is stored in the format that QPixmap::fromImage() gives it on a screen of 24 or 32
// bits: premultiplied ARGB32 when a pixel is not opaque, RGB32 otherwise. The pixels are written in
// the byte order of the machine that builds, which is the one that runs the program.
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <cstdio>

namespace {

bool hasTranslucentPixel(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return true;
        }
    }
    return false;
}

QImage asDrawn(const QImage &image)
{
    return image.convertToFormat(image.hasAlphaChannel() && hasTranslucentPixel(image)
                                     ? QImage::Format_ARGB32_Premultiplied
                                     : QImage::Format_RGB32);
}

// Bytes as a string literal, in lines of about 100 characters. Every escape is octal with three
// digits, so a digit after it cannot be read as part of it.
QByteArray stringLiteral(const uchar *bytes, qsizetype size)
{
    QByteArray text = "    \"";
    qsizetype lineStart = 0;
    for (qsizetype at = 0; at < size; ++at) {
        const uchar byte = bytes[at];
        if (byte >= 0x20 && byte < 0x7f && byte != '"' && byte != '\\' && byte != '?') {
            text += char(byte);
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            text += escape;
        }
        if (text.size() - lineStart >= 100 && at + 1 < size) {
            text += "\"\n";
            lineStart = text.size();
            text += "    \"";
        }
    }
    text += '"';
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bakepictures OUTPUT.cpp PICTURE.png...\n");
        return 2;
    }
    QByteArray source
        = "// Written by bakepictures from the pictures in assets/; not to be edited.\n"
          "#include \"assets/pictureassetdata.h\"\n\n"
          "namespace tessaron {\n\n"
          "namespace {\n\n";
    QByteArray table = "const PictureAssetData pictureAssetData[] = {\n";
    for (int index = 2; index < argc; ++index) {
        const QString path = QFile::decodeName(argv[index]);
        const QImage image = asDrawn(QImage(path));
        if (image.isNull()) {
            std::fprintf(stderr, "bakepictures: cannot read %s\n", argv[index]);
            return 1;
        }
        const QByteArray name = "picture" + QByteArray::number(index - 2);
        source += "alignas(4) const unsigned char " + name + "[] =\n"
            + stringLiteral(image.constBits(), image.sizeInBytes()) + ";\n\n";
        const QString fileName = QFileInfo(path).fileName();
        // Qt gives a picture whose name ends in @2x a device pixel ratio of 2.
        const bool doubleSize = QFileInfo(path).completeBaseName().endsWith(QLatin1String("@2x"));
        table += "    {\"" + fileName.toUtf8() + "\", " + QByteArray::number(image.width()) + ", "
            + QByteArray::number(image.height()) + ", " + (doubleSize ? "2" : "1") + ", "
            + (image.format() == QImage::Format_RGB32 ? "QImage::Format_RGB32"
                                                      : "QImage::Format_ARGB32_Premultiplied")
            + ", " + name + "},\n";
    }
    source += "} // namespace\n\n" + table + "};\n\n" + "const int pictureAssetCount = "
        + QByteArray::number(argc - 2) + ";\n\n" + "} // namespace tessaron\n";

    QFile output(QFile::decodeName(argv[1]));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || output.write(source) != source.size() || !output.flush()) {
        std::fprintf(stderr, "bakepictures: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
