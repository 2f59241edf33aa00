// Writes the window's icon as files for installation: PNGs for the desktop's menus and an
// .ico for the Windows executable, from the same drawing the window uses; or, given sizes, the
// PNGs of those sizes that the web page's home-screen icons are.
//   tripart_iconfiles <directory> [SIZE | maskable-SIZE ...]
#include "ui/icon.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>

#include <cstdio>

namespace {

// A home screen cuts an icon to a shape of its own (a circle, a rounded square) that keeps at
// least the middle four fifths: the icon goes there, on a square of the disc's black.
QImage MaskableIcon(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::black);
    const int inner = size * 4 / 5;
    QPainter(&icon).drawImage((size - inner) / 2, (size - inner) / 2, DrawTriangleIcon(inner));
    return icon;
}

bool WriteSizes(const QDir& dir, const QStringList& sizes)
{
    bool ok = true;
    const QLatin1String maskable("maskable-");
    for (const QString& size : sizes) {
        const int pixels = size.mid(size.startsWith(maskable) ? maskable.size() : 0).toInt();
        if (pixels <= 0) {
            std::fprintf(stderr, "not a size: %s\n", qPrintable(size));
            return false;
        }
        const QImage icon = size.startsWith(maskable) ? MaskableIcon(pixels) : DrawTriangleIcon(pixels);
        ok = icon.save(dir.filePath(QStringLiteral("tripart-%1.png").arg(size))) && ok;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <directory> [SIZE | maskable-SIZE ...]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (argc > 2) {
        return WriteSizes(dir, app.arguments().mid(2)) ? 0 : 1;
    }
    bool ok = true;
    for (const int size : {16, 32}) {
        ok = DrawTriangleIcon(size).save(dir.filePath(QStringLiteral("tripart-%1.png").arg(size))) && ok;
    }
    // The .ico holds both sizes when the plugin can; one is enough for the executable.
    if (QImageWriter::supportedImageFormats().contains("ico")) {
        ok = DrawTriangleIcon(32).save(dir.filePath(QStringLiteral("tripart.ico")), "ICO") && ok;
    }
    return ok ? 0 : 1;
}
