// Lays out the program directory: draws the margin graphics, the common
// dialog background and the splash picture, checks the help file and copies
// it. Usage: qm_make_progdir OUTPUT_DIR HELP_FILE
//
// Every picture is drawn from fixed numbers (the texture from a fixed seed),
// so a build always produces the same files.

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <cstdio>
#include <random>

#include "core/windows/messages.h"
#include "platform/qtcore/help_file.h"

namespace {

// The three margin pictures share this size and paper. Their drawing code uses literal coordinates
// fitted to it, such as the stem at x 50 and the scribble at y 372, so a new size means moving
// those as well.
constexpr int kMarginWidth = 100;
constexpr int kMarginHeight = 400;
const QColor kPaper(255, 255, 255);

// A new QImage has undefined pixels, so the fill must come before any painting. The format has no
// alpha channel: translucent strokes blend into the fill and the saved file is opaque.
QImage Canvas(int width, int height, const QColor& fill) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// Render hints belong to one painter, so each drawing function calls this right after creating its
// own.
void Smooth(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// A curl of an Archimedean spiral around `centre`, `turns` turns out to
// `radius`, turning clockwise or not.
QPainterPath Curl(QPointF centre, double radius, double turns, double startAngle, bool clockwise) {
    // The path starts on the rim at `startAngle` and ends in the centre, because the radius falls
    // evenly to 0. Since y grows downwards, a growing angle turns clockwise on the screen. With
    // 1.25 turns each of the 90 steps covers 5 degrees; for radius 15, step 45 is at radius 7.5,
    // 225 degrees from the start.
    QPainterPath path;
    const int steps = 90;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double angle = startAngle + (clockwise ? 1 : -1) * t * turns * 2 * M_PI;
        const double r = radius * (1.0 - t);
        const QPointF pt(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        if (i == 0) {
            path.moveTo(pt);
        } else {
            path.lineTo(pt);
        }
    }
    return path;
}

// Swirls: a wavy stem down the middle with curls that open to either side,
// in a purple that fades to teal.
QImage DrawSwirl() {
    QImage image = Canvas(kMarginWidth, kMarginHeight, kPaper);
    QPainter p(&image);
    Smooth(p);
    // The gradient is laid out in picture coordinates, not per shape, so stem, arms, curls and
    // dots at the same height have the same colour.
    QLinearGradient ink(0, 0, 0, kMarginHeight);
    ink.setColorAt(0.0, QColor(110, 40, 140));
    ink.setColorAt(1.0, QColor(30, 120, 130));

    QPainterPath stem;
    stem.moveTo(50, 0);
    for (int y = 0; y <= kMarginHeight; y += 4) {
        stem.lineTo(50 + 12 * std::sin(y / 40.0), y);
    }
    p.setPen(QPen(QBrush(ink), 3.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(stem);

    // Eight arms, at y 25, 75 and so on to 375, go left on even passes and right on odd ones.
    // `stemX` repeats the formula of the stem above; change both together or the arms come loose
    // from it.
    for (int i = 0; i < 8; ++i) {
        const double y = 25 + i * 50;
        const bool left = i % 2 == 0;
        const double stemX = 50 + 12 * std::sin(y / 40.0);
        const QPointF centre(left ? stemX - 22 : stemX + 22, y + 8);
        QPainterPath arm;
        arm.moveTo(stemX, y - 10);
        arm.quadTo(QPointF(centre.x(), y - 18), QPointF(centre.x() + (left ? -16 : 16), y + 4));
        // Pen and brush are set again in each pass because the dot at its end leaves no pen and a
        // solid brush, which would fill the next arm.
        p.setPen(QPen(QBrush(ink), 2.0, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arm);
        // The curl starts at its outer side, 15 from the centre, close to where the arm ends (16
        // across, 4 higher). The two directions are mirrored so that either curl first runs
        // downwards and carries on the line of the arm.
        p.drawPath(Curl(centre, 15, 1.25, left ? M_PI : 0, !left));
        p.setPen(Qt::NoPen);
        p.setBrush(QBrush(ink));
        p.drawEllipse(QPointF(left ? stemX + 10 : stemX - 10, y + 20), 2.2, 2.2);
    }
    return image;
}

// A goose quill lying along `box`, nib at the bottom left.
void DrawQuillIn(QPainter& p, const QRectF& box, const QColor& vane, const QColor& shaft) {
    // All main points are fractions of the box, so one routine serves both the margin and the
    // splash. For the margin box (8, 10, 84 by 330) the nib is at about (23, 340), the bend at
    // (68, 159) and the tip at (82, 10). The barbs are drawn with whatever brush the painter
    // holds, so callers must pass one without a brush; on return it has no pen and a dark brush.
    const QPointF nib(box.left() + box.width() * 0.18, box.bottom());
    const QPointF tip(box.right() - box.width() * 0.12, box.top());
    const QPointF bend(box.left() + box.width() * 0.72, box.top() + box.height() * 0.45);

    QPainterPath spine;
    spine.moveTo(nib);
    spine.quadTo(bend, tip);
    // Barbs: short curves leaving the shaft on both sides, longest in the
    // middle of the feather, none on the bare quill near the nib.
    for (int i = 0; i <= 60; ++i) {
        // `t` runs from 0.22 to 1, which leaves the first 22 percent of the shaft bare.
        const double t = 0.22 + 0.78 * i / 60.0;
        const QPointF at = spine.pointAtPercent(t);
        const double slope = spine.angleAtPercent(t);
        // The 0.15 gives the lowest barbs some length instead of none: in a box 84 wide the first
        // is about 5 long, and the longest, near pass 27, about 35.
        const double length = box.width() * 0.42 * std::sin(M_PI * (t - 0.22) / 0.78 + 0.15);
        for (int side : {-1, 1}) {
            // The path runs from nib to tip, so 62 degrees to either side makes the barbs lean
            // towards the tip. Qt measures this angle counter-clockwise with y upwards, hence the
            // minus before the sine in the next step.
            const double angle = qDegreesToRadians(slope + side * 62.0);
            const QPointF end(at.x() + length * std::cos(angle), at.y() - length * std::sin(angle));
            const QPointF mid((at.x() + end.x()) / 2 + 3, (at.y() + end.y()) / 2 - 4);
            QPainterPath barb;
            barb.moveTo(at);
            barb.quadTo(mid, end);
            QColor c = vane;
            // The opacity cycles through 140, 175 and 210, so neighbouring barbs stay
            // distinguishable.
            c.setAlpha(140 + (i % 3) * 35);
            p.setPen(QPen(c, 1.1));
            p.drawPath(barb);
        }
    }
    // The shaft is drawn after the barbs to cover their roots.
    p.setPen(QPen(shaft, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(spine);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(25, 25, 45));
    QPainterPath point;
    point.moveTo(nib + QPointF(-3, -14));
    point.lineTo(nib);
    point.lineTo(nib + QPointF(3, -13));
    point.closeSubpath();
    p.drawPath(point);
}

QImage DrawQuill() {
    QImage image = Canvas(kMarginWidth, kMarginHeight, kPaper);
    QPainter p(&image);
    Smooth(p);
    DrawQuillIn(p, QRectF(8, 10, 84, 330), QColor(120, 80, 50), QColor(90, 60, 35));
    // A line of handwriting left by the nib, and an ink drop.
    QPainterPath scribble;
    // The slow sine swells and shrinks the fast one, which makes the strokes uneven like writing.
    // The line stays within 5 of y 372, below the nib at 340 and the drop at 356.
    scribble.moveTo(10, 372);
    for (int x = 10; x <= 90; x += 2)
        scribble.lineTo(x, 372 + 5 * std::sin(x / 3.0) * std::sin(x / 17.0));
    p.setPen(QPen(QColor(25, 25, 70), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(scribble);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(25, 25, 70));
    p.drawEllipse(QPointF(30, 356), 3.5, 3.0);
    return image;
}

// The leaf is drawn along the x axis from its own origin, then moved and turned. Translating
// before rotating makes it turn about `base`; save and restore keep one leaf's transform, pen and
// brush from reaching the next shape.
void DrawLeaf(QPainter& p, QPointF base, double angleDegrees, double length) {
    p.save();
    p.translate(base);
    p.rotate(angleDegrees);
    QPainterPath leaf;
    leaf.moveTo(0, 0);
    leaf.cubicTo(length * 0.3, -length * 0.35, length * 0.8, -length * 0.25, length, 0);
    leaf.cubicTo(length * 0.8, length * 0.25, length * 0.3, length * 0.35, 0, 0);
    // This gradient is in the leaf's own coordinates, so the light and dark edges turn with it.
    QLinearGradient green(0, -length * 0.3, 0, length * 0.3);
    green.setColorAt(0, QColor(120, 175, 90));
    green.setColorAt(1, QColor(60, 120, 60));
    p.setPen(QPen(QColor(50, 95, 50), 1.0));
    p.setBrush(QBrush(green));
    p.drawPath(leaf);
    p.drawLine(QPointF(0, 0), QPointF(length * 0.85, 0));
    p.restore();
}

// Five round petals stand 72 degrees apart, with the yellow middle drawn last over their inner
// edges. For size 7 the petals have radius 3.5 at 4.2 from the centre, so the flower reaches 7.7.
// The painter's pen and brush are left changed.
void DrawFlower(QPainter& p, QPointF centre, double size) {
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * M_PI / 5;
        p.setBrush(QColor(225, 140, 175));
        p.drawEllipse(
            QPointF(centre.x() + size * 0.6 * std::cos(a), centre.y() + size * 0.6 * std::sin(a)),
            size * 0.5, size * 0.5);
    }
    p.setBrush(QColor(240, 200, 80));
    p.drawEllipse(centre, size * 0.35, size * 0.35);
}

// A climbing vine with leaves on alternate sides and a few small flowers.
QImage DrawVine() {
    QImage image = Canvas(kMarginWidth, kMarginHeight, kPaper);
    QPainter p(&image);
    Smooth(p);
    // Stem, leaves and flowers all take x from here, which keeps them attached; it ranges from 32
    // to 68.
    auto stemX = [](double y) { return 50 + 18 * std::sin(y / 55.0); };
    QPainterPath stem;
    stem.moveTo(stemX(kMarginHeight), kMarginHeight);
    for (int y = kMarginHeight; y >= 0; y -= 4) stem.lineTo(stemX(y), y);
    p.setPen(QPen(QColor(85, 110, 55), 3.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(stem);
    // Leaves go from y 380 up to 30. Angle 200 points left and slightly up, -20 right and slightly
    // up. Flowers come at passes 1, 5 and 9, all with right-hand leaves, so they sit 14 to the
    // left of the stem: pass 1 has its leaf at y 345 and its flower at 329.
    for (int i = 0; i < 11; ++i) {
        const double y = 380 - i * 35;
        const bool left = i % 2 == 0;
        DrawLeaf(p, QPointF(stemX(y), y), left ? 200 : -20, 30);
        if (i % 4 == 1) DrawFlower(p, QPointF(stemX(y - 16) + (left ? 14 : -14), y - 16), 7);
    }
    return image;
}

// Pale paper with a faint grain and fibres; every pixel depends only on its
// own position, and the fibres wrap around, so the tile repeats without
// seams.
QImage DrawBackground() {
    constexpr int kTile = 128;
    QImage image = Canvas(kTile, kTile, QColor(238, 234, 224));
    // Grain and fibres draw from this one generator in turn, so an added, dropped or reordered
    // draw changes everything after it.
    std::mt19937 grain(1440);
    std::uniform_int_distribution<int> noise(-5, 5);
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            // One offset serves all three channels, so only the brightness varies. The channels
            // stay between 219 and 243 and cannot leave the valid range.
            const int n = noise(grain);
            image.setPixelColor(x, y, QColor(238 + n, 234 + n, 224 + n));
        }
    }
    QPainter p(&image);
    Smooth(p);
    std::uniform_real_distribution<double> place(0, kTile);
    std::uniform_real_distribution<double> bend(-12, 12);
    for (int i = 0; i < 14; ++i) {
        const QPointF from(place(grain), place(grain));
        const QPointF to(from.x() + 30 + bend(grain), from.y() + bend(grain));
        const QPointF via((from.x() + to.x()) / 2, (from.y() + to.y()) / 2 + bend(grain));
        // Each fibre is drawn nine times, shifted by a tile in each direction, so what leaves one
        // edge enters at the opposite one. A fibre from x 120 to 150 also appears from -8 to 22.
        // Fibres reach at most 42 across, so one ring of copies is enough.
        for (int dx : {-kTile, 0, kTile}) {
            for (int dy : {-kTile, 0, kTile}) {
                QPainterPath fibre;
                fibre.moveTo(from + QPointF(dx, dy));
                fibre.quadTo(via + QPointF(dx, dy), to + QPointF(dx, dy));
                p.setPen(QPen(QColor(205, 196, 178, 90), 0.8));
                p.drawPath(fibre);
            }
        }
    }
    return image;
}

QImage DrawSplash() {
    constexpr int kWidth = 480;
    constexpr int kHeight = 300;
    QImage image = Canvas(kWidth, kHeight, Qt::white);
    QPainter p(&image);
    Smooth(p);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(72, 30, 110));
    sky.setColorAt(1, QColor(140, 95, 180));
    p.fillRect(image.rect(), sky);
    // The glow is centred at (336, 105) and fades out at 288 from there; it must follow the sky,
    // which would otherwise cover it.
    QRadialGradient glow(QPointF(kWidth * 0.7, kHeight * 0.35), kWidth * 0.6);
    glow.setColorAt(0, QColor(255, 255, 255, 60));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(image.rect(), glow);
    p.setPen(QPen(QColor(230, 210, 250), 2));
    // DrawQuillIn needs the painter without a brush, as does the frame.
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(6, 6, kWidth - 12, kHeight - 12));

    DrawQuillIn(p, QRectF(28, 30, 110, 240), QColor(250, 245, 235), QColor(235, 225, 210));

    QFont title(QStringLiteral("Liberation Serif"));
    // Sizes in pixels keep the text fitted to its fixed rectangles whatever the screen resolution.
    // The texts start at x 150, clear of the quill's box, which ends at 138.
    title.setPixelSize(54);
    title.setBold(true);
    title.setItalic(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(150, 80, 310, 70), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Quillmark"));
    QFont version(QStringLiteral("Liberation Sans"));
    version.setPixelSize(30);
    version.setBold(true);
    p.setFont(version);
    p.setPen(QColor(250, 220, 120));
    // The number is literal text in the picture, so a new version has to be entered here by hand.
    p.drawText(QRectF(150, 145, 310, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("2.0"));
    QFont line(QStringLiteral("Liberation Sans"));
    line.setPixelSize(15);
    p.setFont(line);
    p.setPen(QColor(235, 225, 245));
    p.drawText(QRectF(150, 195, 310, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Your personal diary"));
    p.drawText(QRectF(150, 250, 310, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Loading..."));
    return image;
}

bool Save(const QImage& image, const QString& dir, const QString& name) {
    const QString path = dir + QLatin1Char('/') + name;
    // The name's extension does not always tell the format (".dbp").
    if (!image.save(path, "BMP")) {
        std::fprintf(stderr, "qm_make_progdir: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The source is loaded and checked before the target is touched, so a faulty help file leaves an
// earlier copy in place. All problems are printed, not just the first.
bool CopyHelp(const QString& source, const QString& dir) {
    platform::HelpFile help;
    QString error;
    if (!platform::HelpFile::Load(source, help, &error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(source), qPrintable(error));
        return false;
    }
    if (!help.Problems().isEmpty()) {
        for (const QString& problem : help.Problems()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(source), qPrintable(problem));
        }
        return false;
    }
    const QString target =
        dir + QLatin1Char('/') +
        QString::fromLatin1(core::windows_text::kHelpFile.data(),
                            static_cast<qsizetype>(core::windows_text::kHelpFile.size()));
    // QFile::copy refuses to overwrite, so an old copy must go first. The result needs no check: a
    // missing target is fine, and one that cannot be removed makes the copy fail.
    QFile::remove(target);
    if (!QFile::copy(source, target)) {
        std::fprintf(stderr, "qm_make_progdir: cannot write %s\n", qPrintable(target));
        return false;
    }
    // QFile::copy also copies the source's permissions; these replace them, so a read-only source
    // does not give a read-only target.
    QFile::setPermissions(
        target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The platform is read when the application object is built, so it must be set before. A value
    // already in the environment wins; otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Drawing text needs this object. It also removes Qt's own options from `argc`, so the check
    // below counts only what is left.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: qm_make_progdir OUTPUT_DIR HELP_FILE\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "qm_make_progdir: cannot create %s\n", argv[1]);
        return 1;
    }
    // The call stands before `&& ok` throughout, so one failure does not skip the later files and
    // a single run reports all of them.
    bool ok = Save(DrawSwirl(), dir, QStringLiteral("Swirl.bmp"));
    ok = Save(DrawQuill(), dir, QStringLiteral("Quill.bmp")) && ok;
    ok = Save(DrawVine(), dir, QStringLiteral("Vine.bmp")) && ok;
    ok = Save(DrawBackground(), dir, QStringLiteral("Backgrnd.dbp")) && ok;
    ok = Save(DrawSplash(), dir, QStringLiteral("Splash.bmp")) && ok;
    ok = CopyHelp(QString::fromLocal8Bit(argv[2]), dir) && ok;
    return ok ? 0 : 1;
}
