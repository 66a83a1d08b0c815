/*
 * Paints the toolbar pictures from shapes at the moment an icon is asked for. ToolbarIcon looks
 * the key up in a table that pairs it with a drawing function, and Render runs that function once
 * per size on a fresh transparent pixmap. The drawing functions share one coordinate grid and do
 * not know the pixel size; each sets its own pen and brush.
 */
#include "app/acquisition/toolbar_icons.h"

#include <array>
#include <cmath>
#include <numbers>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "app/acquisition/toolbar_ui.h"

namespace acquisition {

namespace {

// Drawn on a 16 x 16 grid and scaled to each size the icon offers.
constexpr double kGrid = 16;
constexpr std::array<int, 3> kSizes{16, 24, 32};

const QColor kGoGreen(0x1e, 0x9e, 0x3c);
const QColor kStopRed(0xd0, 0x2a, 0x2a);
const QColor kCompleteBlue(0x1f, 0x5f, 0xc8);
const QColor kTraceBlue(0x1f, 0x5f, 0xc8);
const QColor kFrameGrey(0x60, 0x60, 0x60);
const QColor kBoltOrange(0xf0, 0x9a, 0x10);
const QColor kOutline(0x20, 0x20, 0x20);

void DrawGo(QPainter& p) {
    const QPolygonF play{{4, 2}, {14, 8}, {4, 14}};
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(kGoGreen);
    p.drawPolygon(play);
}

void DrawStop(QPainter& p) {
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(kStopRed);
    p.drawRoundedRect(QRectF(3, 3, 10, 10), 1.5, 1.5);
}

void DrawComplete(QPainter& p) {
    const QPolygonF run{{2, 3}, {10, 8}, {2, 13}};
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(kCompleteBlue);
    p.drawPolygon(run);
    p.drawRect(QRectF(11, 3, 3, 10));
}

void DrawAutoset(QPainter& p) {
    // A screen frame with a sine wave fitted inside it.
    p.setPen(QPen(kFrameGrey, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    QPainterPath wave;
    // The 23 points run from x = 2.5 to 13.5, inside the frame's 1.5 to 14.5. One period takes 11
    // steps, so two waves fit. The sine is subtracted because y grows downwards: i = 3 gives about
    // 4.04, near the top.
    for (int i = 0; i <= 22; ++i) {
        const double x = 2.5 + i * 0.5;
        const double y = 8 - 4 * std::sin(i * 2 * std::numbers::pi / 11);
        if (i == 0) {
            wave.moveTo(x, y);
        } else {
            wave.lineTo(x, y);
        }
    }
    // The brush is still white from the frame and would fill the open wave path.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kTraceBlue, 1.4));
    p.drawPath(wave);
}

void DrawForcetrig(QPainter& p) {
    // A rising edge with a lightning bolt striking it.
    p.setPen(QPen(kFrameGrey, 1.2));
    p.drawPolyline(QPolygonF{{1, 13.5}, {6, 13.5}, {6, 4}, {9, 4}});
    const QPolygonF bolt{{11, 1}, {7.5, 8}, {10.5, 8}, {8.5, 15}, {14.5, 6}, {11.5, 6}, {13.5, 1}};
    p.setPen(QPen(kOutline, 0.7));
    p.setBrush(kBoltOrange);
    p.drawPolygon(bolt);
}

struct KeyPicture {
    std::string_view key;
    void (*draw)(QPainter&);
};

constexpr std::array<KeyPicture, 5> kPictures{{
    {kKeyGo, DrawGo},
    {kKeyStop, DrawStop},
    {kKeyComplete, DrawComplete},
    {kKeyAutoset, DrawAutoset},
    {kKeyForcetrig, DrawForcetrig},
}};

QPixmap Render(void (*draw)(QPainter&), int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The scale also applies to the pen widths: at size 24 the factor is 1.5, and a pen of 0.8
    // draws 1.2 pixels wide.
    p.scale(size / kGrid, size / kGrid);
    draw(p);
    return pixmap;
}

} // namespace

QIcon ToolbarIcon(std::string_view key) {
    for (const KeyPicture& picture : kPictures) {
        if (picture.key == key) {
            QIcon icon;
            for (int size : kSizes) {
                icon.addPixmap(Render(picture.draw, size));
            }
            return icon;
        }
    }
    return {};
}

} // namespace acquisition
