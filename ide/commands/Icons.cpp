#include "commands/Icons.h"

#include <QApplication>
#include <QFont>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QtMath>
#include <functional>

// The resource initialiser must be declared at global scope, so it cannot live in a namespace.
static void loadLogoResource() {
    // Registers the compiled-in resource data. Without it a linker may drop that data when it sits
    // in a static library, and ":/" paths would find nothing. The argument must match the base
    // name of the resource collection, and calling it again is harmless.
    Q_INIT_RESOURCE(resources);
}

namespace {

// Every pictogram is drawn on a 20x20 grid; the painter is scaled to the pixmap size.
using P = QPainter;
using C = const QColor;
using Draw = void (*)(P&, C&);

// One colour per area, so that a pupil finds related commands by colour.
const QColor kFile(0x2a, 0x66, 0xb8);
const QColor kEdit(0x5f, 0x6b, 0x76);
const QColor kRun(0x2e, 0x8b, 0x3e);
const QColor kPack(0xb8, 0x64, 0x1e);
const QColor kSettings(0x7b, 0x4b, 0xb0);
const QColor kHelp(0x12, 0x84, 0x84);
const QColor kGeneric(0x9e, 0x9e, 0x9e);
const QColor kRed(0xd3, 0x2f, 0x2f);
// Besides pages, this is the halo of haloStroke() and the rim of play() and gear(), so changing it
// alters badges as well.
const QColor kPaper(Qt::white);
const QColor kDark(0x30, 0x36, 0x3c);
const QColor kWood(0xc0, 0x86, 0x4a);

// Round caps reach half the width past each end point: a stroke of width 3.4 ending at 15.5 covers
// up to 1.7 units more. Keep that margin inside the 20x20 grid. Widths are in grid units and grow
// with the painter's scale.
QPen pen(C& c, qreal width) {
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The next shapes are filled with `colour`, outlined only when `outline` is valid.
void fill(P& p, C& colour, C& outline = QColor(), qreal width = 1) {
    // A default-constructed QColor is invalid, which is how leaving out `outline` comes to mean no
    // pen. Pen and brush stay set afterwards; several pictograms then call only setBrush() to fill
    // the next shape with the same outline.
    p.setPen(outline.isValid() ? pen(outline, width) : QPen(Qt::NoPen));
    p.setBrush(colour);
}

// Clears the brush, so closed shapes drawn next stay hollow until fill() or setBrush() is called.
void stroke(P& p, C& colour, qreal width) {
    p.setPen(pen(colour, width));
    p.setBrush(Qt::NoBrush);
}

// A stroke with a white halo, so that a badge stays readable over whatever lies beneath.
void haloStroke(P& p, const QPainterPath& path, C& c, qreal width) {
    // Two units more in width leave a rim of one unit on each side. The white pass has to come
    // first, or it would cover the coloured line.
    stroke(p, kPaper, width + 2);
    p.drawPath(path);
    stroke(p, c, width);
    p.drawPath(path);
}

// The path stays open: addPolygon() does not join the last point to the first.
QPainterPath polyline(const QPolygonF& points) {
    QPainterPath path;
    path.addPolygon(points);
    return path;
}

void text(P& p, const QRectF& r, const QString& s, C& c, int pixelSize) {
    QFont f("DejaVu Sans");
    f.setStyleHint(QFont::SansSerif);
    f.setBold(true);
    // A pixel here is a grid unit, because the painter is already scaled: size 15 comes out 22.5
    // pixels high in a panel icon at scale 1.5.
    f.setPixelSize(pixelSize);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, s);
}

// A filled arrowhead whose base is centred on `base`, pointing along `angle` degrees (clockwise
// on screen), so that it continues a stroke ending at `base`.
void arrowHead(P& p, QPointF base, qreal angle, qreal size, C& c) {
    // Saving the painter keeps the move and rotation away from whatever the caller draws next; pen
    // and brush are restored too.
    p.save();
    p.translate(base);
    p.rotate(angle);
    fill(p, c, c, 0.8);
    p.drawPolygon(QPolygonF{{size, 0}, {0, -size * 0.8}, {0, size * 0.8}});
    p.restore();
}

void arrow(P& p, QPointF from, QPointF to, C& c) {
    const QPointF d = to - from;
    const qreal head = 3.2;
    // Shortens the shaft by the head's length so that the tip, not the base, lands on `to`. From
    // (10, 10.5) to (19, 10.5) the length is 9 and the base falls at x = 15.8. The two points must
    // differ, since equal ones would divide by zero.
    const QPointF base = to - d * (head / qSqrt(QPointF::dotProduct(d, d)));
    haloStroke(p, polyline({from, base}), c, 1.8);
    // With y pointing down, atan2 gives the clockwise angle that QPainter::rotate() expects, so no
    // sign change is needed.
    arrowHead(p, base, qRadiansToDegrees(qAtan2(d.y(), d.x())), head, c);
}

void page(P& p, const QRectF& r, C& c) {
    // The folded corner takes 32% of the width: for the 13-wide page of newPage() the fold is 4.16
    // and its inner corner lies at (12.34, 5.66).
    const qreal fold = r.width() * 0.32;
    const QPointF corner(r.right() - fold, r.top() + fold);
    fill(p, kPaper, c, 1.2);
    p.drawPolygon(QPolygonF{r.topLeft(),
                            {corner.x(), r.top()},
                            {r.right(), corner.y()},
                            r.bottomRight(),
                            r.bottomLeft()});
    // Only the two inner edges of the fold are added here; the slanted edge already belongs to the
    // outline above.
    p.drawPolyline(QPolygonF{{corner.x(), r.top()}, corner, {r.right(), corner.y()}});
}

void newPage(P& p, C& c) {
    page(p, QRectF(3.5, 1.5, 13, 17), c);
}

void textLines(P& p, qreal x, qreal y, qreal width, int count, C& c) {
    stroke(p, c, 1.2);
    // Lines are 3 units apart and every second one is 2 units shorter, like ragged text. For x =
    // 9.5, y = 11.5, width 6 and count 3 they lie at y = 11.5, 14.5 and 17.5 and end at x = 15.5,
    // 13.5 and 15.5.
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(x, y + i * 3), QPointF(x + width - (i % 2) * 2, y + i * 3));
}

void window(P& p, const QRectF& r, C& c) {
    fill(p, kPaper, c, 1.2);
    p.drawRoundedRect(r, 1, 1);
    fill(p, c);
    // The title bar is 3.5 high but at most a third of the window, so a small window keeps some
    // content area: a height of 8 gives about 2.67.
    p.drawRect(QRectF(r.left(), r.top(), r.width(), qMin<qreal>(3.5, r.height() / 3)));
}

void play(P& p, const QRectF& r, C& c) {
    fill(p, c, kPaper, 1.2);
    p.drawPolygon(QPolygonF{r.topLeft(), r.bottomLeft(), {r.right(), r.center().y()}});
}

void playBadge(P& p, C& c) {
    play(p, QRectF(10, 9, 9, 10), c);
}

void plusBadge(P& p, QPointF at, C& c) {
    QPainterPath path = polyline({at - QPointF(3.5, 0), at + QPointF(3.5, 0)});
    // Both bars go into one path so that the white halo is laid under the whole plus. Stroked one
    // after the other, the second bar's halo would cut through the first bar.
    path.addPath(polyline({at - QPointF(0, 3.5), at + QPointF(0, 3.5)}));
    haloStroke(p, path, c, 2.2);
}

void folder(P& p, C& c) {
    fill(p, c.lighter(150), c.darker(130), 1.1);
    p.drawPolygon(QPolygonF{{2, 4}, {7.5, 4}, {9, 6}, {17, 6}, {17, 16.5}, {2, 16.5}});
    // Only the brush changes, so the front flap keeps the dark outline set for the back.
    p.setBrush(c);
    p.drawPolygon(QPolygonF{{2, 16.5}, {4.8, 9}, {19.5, 9}, {17, 16.5}});
}

void floppy(P& p, const QRectF& r, C& c) {
    // All the details are measured in fifteenths of the width, and the label ends at 15 * u below
    // the top, so `r` should be square for it to meet the bottom edge.
    const qreal u = r.width() / 15;
    const QPointF o = r.topLeft();
    fill(p, c, c.darker(140));
    p.drawRoundedRect(r, u, u);
    fill(p, c.lighter(170));
    p.drawRect(QRectF(o + QPointF(3.5 * u, 0), QSizeF(8 * u, 5 * u)));
    fill(p, c.darker(140));
    p.drawRect(QRectF(o + QPointF(8.5 * u, u), QSizeF(2 * u, 3 * u)));
    fill(p, kPaper);
    p.drawRect(QRectF(o + QPointF(2.5 * u, 8 * u), QSizeF(10 * u, 7 * u)));
}

void jar(P& p, C& c) {
    fill(p, c.darker(130), c.darker(150));
    p.drawRoundedRect(QRectF(5, 1.5, 10, 3.5), 1, 1);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(3, 5, 14, 13.5), 3, 3);
    fill(p, kPaper);
    p.drawRect(QRectF(5.5, 9, 9, 5.5));
}

void gear(P& p, QPointF centre, qreal r, C& c) {
    QPainterPath shape;
    shape.addEllipse(centre, r * 0.74, r * 0.74);
    for (int i = 0; i < 8; ++i) {
        QTransform t;
        // QTransform applies the step added last first: the tooth is turned about the origin and
        // only then moved to `centre`. Swapping the two calls would swing the teeth away from the
        // disc.
        t.translate(centre.x(), centre.y());
        t.rotate(i * 45);
        QPainterPath tooth;
        // The tooth runs from radius r in to r * 0.5, well inside the disc of r * 0.74, so the
        // union has no gaps and the outline follows the rim without crossing the tooth bases.
        tooth.addRect(QRectF(-r * 0.2, -r, r * 0.4, r * 0.5));
        shape = shape.united(t.map(tooth));
    }
    QPainterPath hole;
    hole.addEllipse(centre, r * 0.3, r * 0.3);
    fill(p, c, kPaper, 0.8);
    // The hole is cut out of the shape, not painted over it, so what lies beneath shows through,
    // such as the page under the gear in "cmd.write_launcher_settings".
    p.drawPath(shape.subtracted(hole));
}

void curvedArrow(P& p, C& c, bool mirrored) {
    if (mirrored) {
        // Together the two calls map x to 20 - x, so the arrow tip at 1.5 moves to 18.5. The
        // mirroring stays on the painter, which is harmless while nothing is drawn after it;
        // render() uses a new painter for each pictogram.
        p.translate(20, 0);
        p.scale(-1, 1);
    }
    QPainterPath path(QPointF(5, 7));
    path.lineTo(12, 7);
    // Qt measures arc angles counter-clockwise from three o'clock, so 90 and -180 run clockwise
    // from the top (12.5, 7) to the bottom (12.5, 16). The path then returns left along y = 16.
    path.arcTo(QRectF(8, 7, 9, 9), 90, -180);
    path.lineTo(7, 16);
    stroke(p, c, 2.2);
    p.drawPath(path);
    arrowHead(p, QPointF(6, 7), 180, 4.5, c);
}

void circularArrows(P& p, C& c) {
    const QRectF circle(3.5, 3.5, 13, 13);
    // Two arcs half a turn apart, each sweeping 115 degrees clockwise, which leaves gaps of 65
    // degrees for the heads. The first ends at 170 - 115 = 55 degrees, where its head is turned by
    // -55 + 90 = 35 degrees, pointing right and down.
    for (qreal start : {170.0, 350.0}) {
        QPainterPath arc;
        // Moves to the arc's start first; arcTo() alone would draw a line there from the path's
        // origin.
        arc.arcMoveTo(circle, start);
        arc.arcTo(circle, start, -115);
        stroke(p, c, 2);
        p.drawPath(arc);
        // Clockwise travel on screen points 90 degrees past the radius at the arc's end.
        arrowHead(p, arc.currentPosition(), -(start - 115) + 90, 4, c);
    }
}

// Gives the corners of a regular polygon or, with innerR above 0, of a star whose points alternate
// between r and innerR. Angles run clockwise from three o'clock because y points down. The star of
// "cmd.starter" has 10 points 36 degrees apart; starting at -90 puts the first at the top, (10,
// 5.5).
QPolygonF regular(QPointF centre, int corners, qreal r, qreal startDegrees, qreal innerR = 0) {
    QPolygonF points;
    const int count = innerR > 0 ? corners * 2 : corners;
    for (int i = 0; i < count; ++i) {
        const qreal a = qDegreesToRadians(startDegrees + i * 360.0 / count);
        const qreal radius = (innerR > 0 && i % 2) ? innerR : r;
        points << centre + QPointF(radius * qCos(a), radius * qSin(a));
    }
    return points;
}

void hammer(P& p, C& c) {
    // Moves the origin to the grid's centre and tilts everything drawn after it; the painter is
    // not restored. The handle comes first so that the head, down to y = -3.5, covers its upper
    // end at -4.
    p.translate(10, 10);
    p.rotate(45);
    fill(p, kWood, kWood.darker(160), 0.8);
    p.drawRoundedRect(QRectF(-1.4, -4, 2.8, 13.5), 1, 1);
    fill(p, c, c.darker(150), 0.8);
    p.drawRoundedRect(QRectF(-6, -8.5, 12, 5), 1, 1);
}

void generic(P& p, C& c) {
    fill(p, c.lighter(140), c, 1.5);
    p.drawRoundedRect(QRectF(3, 3, 14, 14), 3, 3);
}

struct Entry {
    QColor colour;
    // A plain function pointer, so the lambdas in table() cannot capture anything. Colours other
    // than the entry's own have to come from the constants above or be built inside the lambda.
    Draw draw;
};

// Built on the first call and unchanged afterwards. The key is the command id exactly as callers
// pass it to Icons::command() and Icons::panel(); an id without an entry ends up with generic().
const QHash<QString, Entry>& table() {
    static const QHash<QString, Entry> entries = [] {
        QHash<QString, Entry> t;
        // Inserting an id a second time replaces its earlier entry.
        auto add = [&t](const char* id, C& colour, Draw draw) { t.insert(id, {colour, draw}); };

        add("cmd.starter", kFile, [](P& p, C& c) {
            newPage(p, c);
            fill(p, QColor(0xf5, 0xb7, 0x00), QColor(0xa0, 0x70, 0x00), 0.8);
            p.drawPolygon(regular({10, 11}, 5, 5.5, -90, 2.5));
        });
        add("cmd.open", kFile, [](P& p, C& c) { folder(p, c); });
        add("cmd.save", kFile, [](P& p, C& c) { floppy(p, QRectF(2.5, 2.5, 15, 15), c); });
        add("cmd.save_as", kFile, [](P& p, C& c) {
            floppy(p, QRectF(1.5, 1.5, 13, 13), c);
            // The pencil is drawn in its own moved and rotated coordinates, which are not undone,
            // so it has to stay the last part of this pictogram.
            p.translate(15, 12);
            p.rotate(35);
            fill(p, QColor(0xf2, 0xb2, 0x33), kDark, 0.8);
            p.drawRect(QRectF(-1.6, -6, 3.2, 9));
            p.drawPolygon(QPolygonF{{-1.6, 3}, {1.6, 3}, {0, 6.5}});
        });
        add("cmd.close", kFile, [](P& p, C& c) {
            fill(p, c, c.darker(140));
            p.drawRect(QRectF(2.5, 2, 9, 16));
            p.setBrush(kPaper);
            p.drawEllipse(QPointF(9.5, 10.5), 1, 1);
            arrow(p, {10, 10.5}, {19, 10.5}, kRed);
        });
        add("cmd.new_sum", kFile, [](P& p, C& c) {
            newPage(p, c);
            plusBadge(p, {10, 11}, kRun);
        });
        add("cmd.new_console", kFile, [](P& p, C& c) {
            newPage(p, c);
            stroke(p, c, 1.6);
            p.drawPolyline(QPolygonF{{6, 7.5}, {9, 10.5}, {6, 13.5}});
            p.drawLine(QPointF(9.5, 15), QPointF(14, 15));
        });
        add("cmd.new_window", kFile, [](P& p, C& c) {
            newPage(p, c);
            window(p, QRectF(5.5, 7.5, 9, 8), c);
        });
        add("cmd.new_fx", kFile, [](P& p, C& c) {
            newPage(p, c);
            text(p, QRectF(3.5, 5, 13, 12), "FX", c, 7);
        });
        add("cmd.new_io", kFile, [](P& p, C& c) {
            newPage(p, c);
            arrow(p, {5.5, 8.5}, {13.5, 8.5}, kRun);
            arrow(p, {14.5, 14}, {6.5, 14}, c);
        });
        add("cmd.new_applet", kFile, [](P& p, C& c) {
            newPage(p, c);
            text(p, QRectF(3.5, 5, 13, 13), "A", c, 10);
        });
        add("cmd.templates", kFile, [](P& p, C& c) {
            // Pages are drawn from back to front, each 3 right of and 2.5 below the one before.
            // The last spans x 7.5 to 17.5 and y 6 to 19, and the text lines below are placed on
            // that one.
            for (int i = 0; i < 3; ++i)
                page(p, QRectF(1.5 + 3 * i, 1 + 2.5 * i, 10, 13), c);
            textLines(p, 9.5, 11.5, 6, 3, c);
        });
        add("cmd.export_html", kFile, [](P& p, C& c) {
            newPage(p, c);
            stroke(p, c, 1.6);
            p.drawPolyline(QPolygonF{{8.5, 8}, {5.5, 11}, {8.5, 14}});
            p.drawPolyline(QPolygonF{{11.5, 8}, {14.5, 11}, {11.5, 14}});
        });
        add("cmd.convert_cp1251", kFile, [](P& p, C& c) {
            text(p, QRectF(0, 0, 11, 12), "A", c, 11);
            text(p, QRectF(9, 8, 11, 12), QString::fromUtf8("Я"), kRun, 11);
            haloStroke(p, polyline({{11, 3.5}, {16, 3.5}, {16, 5.5}}), kDark, 1.6);
            arrowHead(p, {16, 5.5}, 90, 3, kDark);
        });
        add("cmd.undo", kEdit, [](P& p, C& c) { curvedArrow(p, c, false); });
        add("cmd.redo", kEdit, [](P& p, C& c) { curvedArrow(p, c, true); });
        add("cmd.cut", kEdit, [](P& p, C& c) {
            stroke(p, kDark, 1.5);
            p.drawLine(QPointF(7.5, 12.5), QPointF(14, 2));
            p.drawLine(QPointF(12.5, 12.5), QPointF(6, 2));
            stroke(p, c, 1.6);
            p.drawEllipse(QPointF(6, 15), 2.6, 2.6);
            p.drawEllipse(QPointF(14, 15), 2.6, 2.6);
        });
        add("cmd.copy", kEdit, [](P& p, C& c) {
            page(p, QRectF(2.5, 1.5, 10, 13), c);
            page(p, QRectF(7.5, 5.5, 10, 13), c);
            textLines(p, 9.5, 11, 6, 2, c);
        });
        add("cmd.paste", kEdit, [](P& p, C& c) {
            fill(p, kWood, c.darker(140));
            p.drawRoundedRect(QRectF(3, 2.5, 14, 16), 1.5, 1.5);
            p.setBrush(kPaper);
            p.drawRect(QRectF(5.5, 5.5, 9, 11));
            p.setBrush(c);
            p.drawRoundedRect(QRectF(7, 1.5, 6, 3.5), 1, 1);
            // Has to come last: textLines() replaces the pen and clears the brush that the sheet
            // and clip above depend on.
            textLines(p, 7, 9, 6, 3, c);
        });
        add("cmd.delete", kEdit, [](P& p, C&) {
            stroke(p, kRed, 3.4);
            p.drawLine(QPointF(4.5, 4.5), QPointF(15.5, 15.5));
            p.drawLine(QPointF(15.5, 4.5), QPointF(4.5, 15.5));
        });
        add("cmd.select_all", kEdit, [](P& p, C& c) {
            p.setBrush(QColor(0x9c, 0xc4, 0xf0));
            // Set directly because pen() makes only solid lines.
            p.setPen(QPen(c, 1.3, Qt::DashLine));
            p.drawRect(QRectF(2.5, 3.5, 15, 13));
            textLines(p, 5, 7, 10, 3, kDark);
        });
        add("cmd.insert_snippet", kEdit,
            [](P& p, C& c) { text(p, QRectF(0, 0, 20, 19), "{ }", c, 15); });
        add("cmd.insert_stop", kEdit, [](P& p, C&) {
            fill(p, kRed, kRed.darker(140));
            // Starting at 22.5 degrees, half of the 45-degree step, gives the octagon flat sides
            // at the top, bottom, left and right.
            p.drawPolygon(regular({10, 10}, 8, 8.5, 22.5));
            fill(p, kPaper);
            p.drawRect(QRectF(5, 8.6, 10, 2.8));
        });
        add("cmd.toggle_messages", kEdit, [](P& p, C& c) {
            window(p, QRectF(2.5, 2.5, 15, 15), c);
            fill(p, QColor(0xff, 0xf3, 0xc4), c);
            p.drawRect(QRectF(2.5, 11, 15, 6.5));
            textLines(p, 4.5, 13, 9, 2, kRed);
        });
        add("cmd.toggle_io", kEdit, [](P& p, C& c) {
            window(p, QRectF(1.5, 3, 7.5, 14), c);
            window(p, QRectF(11, 3, 7.5, 14), c);
            arrow(p, {3.5, 9}, {16, 9}, kRun);
            arrow(p, {16.5, 14}, {4, 14}, c);
        });
        add("cmd.compile", kRun, [](P& p, C& c) { hammer(p, c); });
        add("cmd.io_run", kRun, [](P& p, C& c) { play(p, QRectF(4.5, 2.5, 12, 15), c); });
        add("cmd.io_save", kRun, [](P& p, C& c) { floppy(p, QRectF(2.5, 2.5, 15, 15), c); });
        add("cmd.io_reload", kRun, [](P& p, C& c) { circularArrows(p, c); });
        add("cmd.script_compile_run", kRun, [](P& p, C& c) {
            page(p, QRectF(1.5, 1.5, 12, 16), kEdit);
            textLines(p, 3.5, 6, 7, 3, kEdit);
            playBadge(p, c);
        });
        add("cmd.script_run", kRun, [](P& p, C& c) {
            fill(p, c);
            p.drawEllipse(QRectF(1.5, 1.5, 17, 17));
            play(p, QRectF(7.5, 5.5, 7.5, 9), kPaper);
        });
        add("cmd.run_jar", kRun, [](P& p, C& c) {
            // The jar keeps the packing colour and only the badge uses the entry's own, so the
            // icon shows both areas.
            jar(p, kPack);
            playBadge(p, c);
        });
        add("cmd.run_applet", kRun, [](P& p, C& c) {
            window(p, QRectF(1.5, 2.5, 14, 12), kFile);
            text(p, QRectF(1.5, 5, 10, 10), "A", kFile, 8);
            playBadge(p, c);
        });
        add("cmd.jshell", kRun, [](P& p, C&) {
            fill(p, kDark);
            p.drawRoundedRect(QRectF(1.5, 2.5, 17, 15), 2, 2);
            stroke(p, QColor(0x7c, 0xe0, 0x8a), 1.5);
            p.drawPolyline(QPolygonF{{4, 6.5}, {6.5, 9}, {4, 11.5}});
            text(p, QRectF(7, 5, 10, 12), "J", kPaper, 11);
        });
        add("cmd.build_jar", kPack, [](P& p, C& c) { jar(p, c); });
        add("cmd.jar_extra_files", kPack, [](P& p, C& c) {
            jar(p, c);
            plusBadge(p, {15, 15}, kRun);
        });
        add("cmd.create_manifest", kPack, [](P& p, C& c) {
            newPage(p, c);
            // Needed again because newPage() leaves a white brush and an outline pen behind; the
            // dots should be solid and without outline.
            fill(p, c);
            for (int i = 0; i < 3; ++i)
                p.drawEllipse(QPointF(6.5, 7 + i * 3.5), 1, 1);
            textLines(p, 8.5, 7, 5.5, 3, kDark);
        });
        add("cmd.write_launcher_settings", kPack, [](P& p, C& c) {
            page(p, QRectF(1.5, 1.5, 12, 16), c);
            textLines(p, 3.5, 6, 6, 3, c);
            gear(p, {14, 14}, 5.5, kSettings);
        });
        add("cmd.copy_launcher", kPack, [](P& p, C& c) {
            folder(p, c);
            arrow(p, {11.5, 0.5}, {11.5, 12.5}, kRun);
        });
        add("cmd.jdeps", kPack, [](P& p, C& c) {
            // The lines go first so that the boxes hide their ends: the top box reaches down to y
            // = 7, past the lines' peak at y = 6.
            stroke(p, kDark, 1.3);
            p.drawPolyline(QPolygonF{{5, 14}, {10, 6}, {15, 14}});
            fill(p, c, c.darker(140));
            for (QPointF at : {QPointF(6.5, 1.5), QPointF(1.5, 12.5), QPointF(11.5, 12.5)})
                p.drawRect(QRectF(at, QSizeF(7, 5.5)));
        });
        add("cmd.font_larger", kSettings, [](P& p, C& c) {
            text(p, QRectF(0, 2, 14, 18), "A", c, 15);
            plusBadge(p, {15.5, 4.5}, kRun);
        });
        add("cmd.font_smaller", kSettings, [](P& p, C& c) {
            text(p, QRectF(0, 4, 12, 16), "A", c, 11);
            haloStroke(p, polyline({{12, 4.5}, {19, 4.5}}), kRed, 2.2);
        });
        add("cmd.settings", kSettings, [](P& p, C& c) { gear(p, {10, 10}, 8.5, c); });
        add("cmd.desktop_entry", kSettings, [](P& p, C& c) {
            window(p, QRectF(1.5, 2, 17, 12), c);
            stroke(p, c, 1.6);
            // Runs up the stand to (10, 14) and back again, so that foot and stand are a single
            // stroke.
            p.drawPolyline(QPolygonF{{7, 18}, {10, 18}, {10, 14}, {10, 18}, {13, 18}});
            QPainterPath bend(QPointF(5, 12));
            bend.quadTo(5, 7.5, 11, 7.5);
            haloStroke(p, bend, kRun, 1.8);
            arrowHead(p, {11, 7.5}, 0, 3.5, kRun);
        });
        add("cmd.keywords", kHelp, [](P& p, C& c) {
            text(p, QRectF(0, 1, 9, 18), "K", c, 12);
            textLines(p, 10, 5, 8, 4, kDark);
        });
        add("cmd.cheat_sheet", kHelp, [](P& p, C& c) {
            fill(p, c, c.darker(130), 1.1);
            p.drawRoundedRect(QRectF(3, 2, 14, 16.5), 1.5, 1.5);
            p.setBrush(kPaper);
            p.drawRect(QRectF(5.5, 2, 11.5, 14));
            stroke(p, c, 1.6);
            p.drawLine(QPointF(8, 6), QPointF(14.5, 6));
            p.drawLine(QPointF(8, 9), QPointF(13, 9));
        });
        add("cmd.about", kHelp, [](P& p, C& c) {
            fill(p, c);
            p.drawEllipse(QRectF(1.5, 1.5, 17, 17));
            fill(p, kPaper);
            p.drawEllipse(QPointF(10, 6), 1.5, 1.5);
            p.drawRoundedRect(QRectF(8.7, 8.5, 2.6, 7.5), 0.8, 0.8);
        });
        add("cmd.author", kHelp, [](P& p, C& c) {
            fill(p, c);
            p.drawEllipse(QPointF(10, 6), 3.8, 3.8);
            // drawPie() counts in sixteenths of a degree, so 180 * 16 is the upper half. The
            // rectangle reaches down to y = 25, but the half that is drawn ends at 18, inside the
            // grid.
            p.drawPie(QRectF(3, 11, 14, 14), 0, 180 * 16);
        });
        return t;
    }();
    return entries;
}

// The pictogram is scaled by `scale` and centred in a pixmap of `size` device pixels.
QPixmap render(const Entry& e, QSize size, qreal scale) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.translate((size.width() - 20 * scale) / 2, (size.height() - 20 * scale) / 2);
    p.scale(scale, scale);
    e.draw(p, e.colour);
    p.end();
    // A copy without the paint engine, which an image keeps, with its buffers, as long as its
    // pixels live: some kilobytes for every icon drawn.
    return QPixmap::fromImage(image.copy());
}

// An icon whose pixmaps come from icon(deviceSize), asked again for every request: what it
// holds is the derived class's choice.
class Delegating : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        icon(rect.size() * ratio).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon(size).pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon(size).pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon(size).actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon(QSize()).availableSizes(mode, state);
    }
    bool isNull() override { return false; }

protected:
    // The icon for a request of deviceSize pixels; an invalid size stands for every size.
    virtual QIcon icon(QSize deviceSize) = 0;
};

// Makes the icon only when it is first shown: most commands are seen in a menu, if ever,
// and drawing all of them (with the font that some need) at start-up took half of the time
// before the main window appeared. Every request goes to the same icon that used to be made
// at once, so the picture at any size is the one it was.
class MadeOnFirstUse : public Delegating {
public:
    explicit MadeOnFirstUse(std::function<QIcon()> make) : m_make(std::move(make)) {}
    QString key() const override { return QStringLiteral("ombrel-on-first-use"); }
    QIconEngine* clone() const override { return new MadeOnFirstUse(*this); }

protected:
    QIcon icon(QSize) override {
        if (m_make) {
            m_icon = m_make();
            m_make = nullptr;
        }
        return m_icon;
    }

private:
    std::function<QIcon()> m_make;
    QIcon m_icon;
};

// A drawn icon of a base size and its double, each drawn when first asked for: a screen of
// ordinary density only ever shows the base size. Whatever has been drawn so far is held as
// a plain icon of the base size, then the double, so that every request gets what the plain
// icon of both would give.
class DrawnOnDemand : public Delegating {
public:
    DrawnOnDemand(const Entry& entry, QSize base, qreal scale)
        : m_entry(entry), m_base(base), m_scale(scale) {}
    QString key() const override { return QStringLiteral("ombrel-drawn-on-demand"); }
    QIconEngine* clone() const override { return new DrawnOnDemand(*this); }

protected:
    QIcon icon(QSize deviceSize) override {
        const bool all = !deviceSize.isValid();
        const bool larger =
            deviceSize.width() > m_base.width() || deviceSize.height() > m_base.height();
        bool drawnNow = false;
        if ((all || !larger) && m_small.isNull()) {
            m_small = render(m_entry, m_base, m_scale);
            drawnNow = true;
        }
        if ((all || larger) && m_large.isNull()) {
            m_large = render(m_entry, m_base * 2, m_scale * 2);
            drawnNow = true;
        }
        if (drawnNow) {
            m_icon = QIcon();
            for (const QPixmap& drawn : {m_small, m_large})
                if (!drawn.isNull())
                    m_icon.addPixmap(drawn);
        }
        return m_icon;
    }

private:
    Entry m_entry;
    QSize m_base;
    qreal m_scale;
    QPixmap m_small, m_large;
    QIcon m_icon;
};

// The logo, read from the resources for every request and held by no one: the window
// manager takes a copy of the window's icon once, and the 256 x 256 picture would otherwise
// stay with the editor for the whole run. Its pixmaps are made here, not by a plain icon,
// which puts every pixmap it gives into Qt's pixmap cache.
class ReadOnDemand : public Delegating {
public:
    QString key() const override { return QStringLiteral("ombrel-read-on-demand"); }
    QIconEngine* clone() const override { return new ReadOnDemand(*this); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        const QPixmap shown = scaledPixmap(rect.size() * ratio, mode, state, ratio);
        painter->drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                                shown.deviceIndependentSize().toSize(), rect),
                            shown);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        QPixmap logo = QPixmap::fromImage(read());
        if (logo.isNull())
            return Icons::command(QString()).pixmap(size, 1.0, mode);
        if (logo.width() > size.width() || logo.height() > size.height())
            logo = logo.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode == QIcon::Normal)
            return logo;
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, logo, &option);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        QPixmap logo = pixmap(size, mode, state);
        logo.setDevicePixelRatio(scale);
        return logo;
    }

protected:
    // Sizes only: a plain icon answers those without caching anything.
    QIcon icon(QSize) override {
        const QImage logo = read();
        return logo.isNull() ? Icons::command(QString()) : QIcon(QPixmap::fromImage(logo));
    }

private:
    static QImage read() {
        // Its format named and not guessed: guessing, Qt loads every image format plugin (and
        // the libraries they need) to ask each about the file. An image rather than a pixmap
        // read from the file, which Qt would keep in its cache.
        QImageReader reader(QStringLiteral(":/Ombrel.png"), "png");
        reader.setAutoDetectImageFormat(false);
        return reader.read();
    }
};

// The style's own icons for the arrow that a menu bar or toolbar too narrow for its entries
// shows. Every menu bar makes that arrow, hidden, when it is made; the picture is a file, and
// finding its format made Qt load every image format plugin (and the libraries they need)
// before the main window showed.
class DeferredArrowStyle : public QProxyStyle {
public:
    // QProxyStyle takes ownership of `base`, so the caller must not delete it.
    explicit DeferredArrowStyle(QStyle* base) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        // Only the two extension arrows are delayed; every other standard icon goes straight to
        // the base style with its option and widget.
        if (which != SP_ToolBarHorizontalExtensionButton &&
            which != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(which, option, widget);
        // The widget may be gone by the first paint; the arrow does not depend on it.
        QPointer<QStyle> base = baseStyle();
        // The lambda asks the base style, not this one, so it gets the real icon and does not come
        // back here. The QPointer turns null if that style is destroyed before the first paint,
        // and the arrow is then an empty icon. QIcon owns the new engine.
        return QIcon(new MadeOnFirstUse(
            [base, which] { return base ? base->standardIcon(which) : QIcon(); }));
    }
};

QIcon cached(const QString& key, const QString& id, QSize base, qreal scale) {
    static QHash<QString, QIcon> cache;
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    const QIcon icon(new DrawnOnDemand(table().value(id, Entry{kGeneric, generic}), base, scale));
    cache.insert(key, icon);
    return icon;
}

} // namespace

namespace Icons {

QIcon command(const QString& commandId) {
    return cached("command:" + commandId, commandId, QSize(20, 20), 1);
}

QIcon panel(const QString& commandId) {
    // The prefix keeps this key apart from the one command() uses; with equal keys, whichever size
    // was requested first would be returned for both.
    return cached("panel:" + commandId, commandId, QSize(40, 30), 1.5);
}

QIcon application() {
    static const QIcon logo = [] {
        loadLogoResource();
        return QIcon(new ReadOnDemand);
    }();
    return logo;
}

QStyle* withDeferredArrows(QStyle* base) {
    return new DeferredArrowStyle(base);
}

} // namespace Icons
