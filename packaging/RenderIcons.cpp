// Renders the program's icon, MAINICON, for the desktop's icon theme: PNGs at the theme's sizes
// and a scalable SVG with one square per pixel, all from the same 32 x 32 picture.
#include "app/resources/MAINICON.xpm"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTextStream>

#include <cstdio>

namespace {

bool WriteSvg(const QImage& picture, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " << picture.width() << ' ' << picture.height()
        << "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width();) {
            const QRgb pixel = picture.pixel(x, y);
            int run = 1;
            while (x + run < picture.width() && picture.pixel(x + run, y) == pixel)
                ++run;
            if (qAlpha(pixel) != 0)
                out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << run << "\" height=\"1\" fill=\""
                    << QColor(pixel).name() << "\"/>\n";
            x += run;
        }
    }
    out << "</svg>\n";
    return out.status() == QTextStream::Ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QImage picture = QImage(MAINICON).convertToFormat(QImage::Format_ARGB32);
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        // Whole multiples keep the pixel art crisp; the rest are smoothed.
        const auto mode = size % picture.width() == 0 ? Qt::FastTransformation : Qt::SmoothTransformation;
        const QImage icon = picture.scaled(size, size, Qt::IgnoreAspectRatio, mode);
        if (!icon.save(QStringLiteral("%1/%2.png").arg(folder).arg(size), "PNG"))
            return 1;
    }
    return WriteSvg(picture, folder + QStringLiteral("/scalable.svg")) ? 0 : 1;
}
