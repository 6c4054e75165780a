/*
 * Draws each tool-bar and tree icon in code with QPainter paths. A tool glyph fills a
 * kToolIconSize square, coloured from a per-icon base colour that varies for the normal, hot and
 * disabled looks. ToolBarIcon packs the three looks into one QIcon, and ToolBarImageList gives one
 * look for every icon in enum order. Tree pictures are 16-pixel squares paired by index,
 * unselected then selected.
 */
#include "mainwindow/tool_bar_icons.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace yx {

namespace {

struct TIconColours {
    QColor main;
    QColor outline;
    QColor paper;
};

// Hot lightens the fill and darkens the outline; Disabled ignores the base and uses fixed greys,
// so all disabled icons look alike; Normal breaks out to the default below.
TIconColours ColoursFor(QColor base, ToolIconLook look)
{
    switch (look) {
    case ToolIconLook::Hot: return {base.lighter(135), base.darker(140), QColor(255, 255, 240)};
    case ToolIconLook::Disabled: return {QColor(170, 170, 170), QColor(130, 130, 130), QColor(230, 230, 230)};
    case ToolIconLook::Normal: break;
    }
    return {base, base.darker(170), Qt::white};
}

// Icons of one role share a colour: Back and Forward, the four list commands, and About and Help;
// any value outside the switch gets gray.
QColor BaseColour(ToolIcon icon)
{
    switch (icon) {
    case ToolIcon::Back:
    case ToolIcon::Forward: return QColor(30, 120, 200);
    case ToolIcon::First:
    case ToolIcon::Prior:
    case ToolIcon::Next:
    case ToolIcon::Last: return QColor(40, 150, 70);
    case ToolIcon::Save: return QColor(70, 90, 180);
    case ToolIcon::Print: return QColor(95, 105, 125);
    case ToolIcon::AutoScroll: return QColor(230, 120, 20);
    case ToolIcon::BackStyle: return QColor(180, 60, 150);
    case ToolIcon::TextStyle: return QColor(170, 40, 40);
    case ToolIcon::PictTabStyle: return QColor(20, 140, 140);
    case ToolIcon::IndexColumn: return QColor(50, 90, 170);
    case ToolIcon::About:
    case ToolIcon::Help: return QColor(40, 110, 200);
    case ToolIcon::Exit: return QColor(200, 40, 40);
    }
    return Qt::gray;
}

// Fills a shape with a top-lit gradient of the main colour and outlines it.
void FillShape(QPainter &p, const QPainterPath &shape, const TIconColours &c)
{
    // The gradient spans the full icon height, not the shape's own box, so every glyph is lit from
    // the same top edge.
    QLinearGradient light(0, 0, 0, kToolIconSize);
    light.setColorAt(0.0, c.main.lighter(140));
    light.setColorAt(1.0, c.main);
    p.setPen(QPen(c.outline, 1.0));
    p.setBrush(light);
    p.drawPath(shape);
}

void FillPaper(QPainter &p, const QRectF &rect, const TIconColours &c)
{
    p.setPen(QPen(c.outline, 1.0));
    p.setBrush(c.paper);
    p.drawRect(rect);
}

// closeSubpath joins the last point back to the first, so callers list each corner only once.
QPainterPath Polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

QPainterPath Arrow(bool right)
{
    // Pointing left: the tip is at x 2.5, the head reaches back to x 11, and the shaft runs on to
    // 21.5.
    QPainterPath left = Polygon({{2.5, 12}, {11, 3.5}, {11, 8}, {21.5, 8}, {21.5, 16}, {11, 16}, {11, 20.5}});
    if (!right)
        return left;
    // The matrix maps x to kToolIconSize - x, mirroring the left arrow about the icon's vertical
    // centre line.
    return QTransform(-1, 0, 0, 1, kToolIconSize, 0).map(left);
}

// from and to are x bounds: pointing right, the base stands at from and the tip at to; pointing
// left, the reverse. Every triangle spans y 4.5 to 19.5 with its tip at y 12.
QPainterPath Triangle(bool right, double from, double to)
{
    if (right)
        return Polygon({{from, 4.5}, {to, 12}, {from, 19.5}});
    return Polygon({{to, 4.5}, {from, 12}, {to, 19.5}});
}

void DrawGlyph(QPainter &p, ToolIcon icon, const TIconColours &c)
{
    switch (icon) {
    case ToolIcon::Back: FillShape(p, Arrow(false), c); break;
    case ToolIcon::Forward: FillShape(p, Arrow(true), c); break;
    case ToolIcon::First: {
        // The tip sits at x 8, with the bar at 3.5 to 6.5 just left of it; Last mirrors this, with
        // its bar at 17.5 to 20.5.
        QPainterPath shape = Triangle(false, 8, 20);
        shape.addRect(3.5, 4.5, 3, 15);
        FillShape(p, shape, c);
        break;
    }
    case ToolIcon::Prior: {
        QPainterPath shape = Triangle(false, 3, 12);
        shape.addPath(Triangle(false, 11, 20));
        FillShape(p, shape, c);
        break;
    }
    case ToolIcon::Next: {
        QPainterPath shape = Triangle(true, 4, 13);
        shape.addPath(Triangle(true, 12, 21));
        FillShape(p, shape, c);
        break;
    }
    case ToolIcon::Last: {
        QPainterPath shape = Triangle(true, 4, 16);
        shape.addRect(17.5, 4.5, 3, 15);
        FillShape(p, shape, c);
        break;
    }
    case ToolIcon::Save: {
        QPainterPath body;
        body.addRoundedRect(3.5, 3.5, 17, 17, 2, 2);
        FillShape(p, body, c);
        FillPaper(p, QRectF(7.5, 3.5, 9, 7), c);
        // FillPaper left the outline pen set, so the pen is turned off here and the two small
        // rectangles fill without an outline.
        p.setPen(Qt::NoPen);
        p.setBrush(c.outline);
        p.drawRect(QRectF(13, 5, 2, 4));
        p.setBrush(c.paper);
        p.drawRect(QRectF(7, 14, 10, 6));
        break;
    }
    case ToolIcon::Print: {
        FillPaper(p, QRectF(7.5, 2.5, 9, 8), c);
        QPainterPath body;
        body.addRoundedRect(2.5, 9.5, 19, 8, 2, 2);
        FillShape(p, body, c);
        FillPaper(p, QRectF(6.5, 14.5, 11, 7), c);
        p.setPen(QPen(c.outline, 1.0));
        p.drawLine(QPointF(8.5, 17), QPointF(15.5, 17));
        p.drawLine(QPointF(8.5, 19.5), QPointF(15.5, 19.5));
        break;
    }
    case ToolIcon::AutoScroll: {
        QPainterPath disc;
        disc.addEllipse(QRectF(2.5, 2.5, 19, 19));
        FillShape(p, disc, c);
        p.setPen(Qt::NoPen);
        p.setBrush(c.paper);
        p.drawPath(Polygon({{9.5, 7}, {17.5, 12}, {9.5, 17}}));
        break;
    }
    case ToolIcon::BackStyle: {
        QPainterPath note;
        note.addEllipse(QRectF(3, 15, 7, 5));
        note.addEllipse(QRectF(13, 13, 7, 5));
        note.addRect(QRectF(8.5, 5, 1.8, 13));
        note.addRect(QRectF(18.5, 3, 1.8, 13));
        note.addPath(Polygon({{8.5, 5}, {20.3, 3}, {20.3, 6.5}, {8.5, 8.5}}));
        // Winding fill followed by simplified merges the overlapping heads, stems and beam into
        // one outline, so FillShape strokes only the outer edge.
        note.setFillRule(Qt::WindingFill);
        FillShape(p, note.simplified(), c);
        break;
    }
    case ToolIcon::TextStyle: {
        FillPaper(p, QRectF(4.5, 2.5, 15, 19), c);
        p.setPen(QPen(c.main, 2.0));
        // The line at y 17 ends at x 13, shorter than the three above it.
        for (const double y : {6.5, 10.0, 13.5, 17.0})
            p.drawLine(QPointF(7, y), QPointF(y > 16 ? 13 : 17, y));
        break;
    }
    case ToolIcon::PictTabStyle: {
        FillPaper(p, QRectF(2.5, 3.5, 19, 17), c);
        QPainterPath bars;
        bars.addRect(QRectF(5.5, 12.5, 3, 6));
        bars.addRect(QRectF(10.5, 8.5, 3, 10));
        bars.addRect(QRectF(15.5, 5.5, 3, 13));
        FillShape(p, bars, c);
        break;
    }
    case ToolIcon::IndexColumn: {
        FillPaper(p, QRectF(2.5, 3.5, 19, 17), c);
        QPainterPath panes;
        panes.addRect(QRectF(2.5, 3.5, 19, 3.5));
        panes.addRect(QRectF(2.5, 7, 6, 13.5));
        FillShape(p, panes, c);
        break;
    }
    case ToolIcon::About:
    case ToolIcon::Help: {
        QPainterPath disc;
        disc.addEllipse(QRectF(2.5, 2.5, 19, 19));
        FillShape(p, disc, c);
        p.setPen(Qt::NoPen);
        p.setBrush(c.paper);
        if (icon == ToolIcon::About) {
            p.drawEllipse(QRectF(10.5, 5.5, 3, 3));
            p.drawRect(QRectF(10.5, 10, 3, 8.5));
        } else {
            QFont bold(QStringLiteral("Sans Serif"));
            bold.setPixelSize(15);
            bold.setBold(true);
            QPainterPath mark;
            // addText puts the baseline at y 0, so the glyph starts mostly above the origin; the
            // translation below moves the centre of its bounding box to (12, 12).
            mark.addText(0, 0, bold, QStringLiteral("?"));
            const QRectF box = mark.boundingRect();
            p.drawPath(mark.translated(12 - box.center().x(), 12 - box.center().y()));
        }
        break;
    }
    case ToolIcon::Exit: {
        QPainterPath door;
        door.addRect(QRectF(3.5, 2.5, 10, 19));
        // The door takes a fixed wood colour except when disabled, which is detected by the main
        // colour equalling the grey that ColoursFor gives that look. Hot and normal doors
        // therefore differ only in outline, while the arrow keeps the icon's own colours.
        const TIconColours wood = {c.main == QColor(170, 170, 170) ? c.main : QColor(150, 100, 50),
                                   c.outline, c.paper};
        FillShape(p, door, wood);
        p.setPen(Qt::NoPen);
        p.setBrush(c.paper);
        p.drawEllipse(QRectF(10, 11, 2, 2));
        FillShape(p, Polygon({{12, 10}, {16, 10}, {16, 6.5}, {21.5, 12}, {16, 17.5}, {16, 14}, {12, 14}}), c);
        break;
    }
    }
}

} // namespace

QPixmap ToolIconPixmap(ToolIcon icon, ToolIconLook look)
{
    QPixmap pixmap(kToolIconSize, kToolIconSize);
    // A new QPixmap's contents are undefined, so it is cleared to transparent before drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawGlyph(painter, icon, ColoursFor(BaseColour(icon), look));
    return pixmap;
}

QIcon ToolBarIcon(ToolIcon icon)
{
    QIcon result;
    result.addPixmap(ToolIconPixmap(icon, ToolIconLook::Normal), QIcon::Normal);
    // Hot is stored under QIcon::Active and the disabled look under QIcon::Disabled, so the icon
    // picks its look from the button's state.
    result.addPixmap(ToolIconPixmap(icon, ToolIconLook::Hot), QIcon::Active);
    result.addPixmap(ToolIconPixmap(icon, ToolIconLook::Disabled), QIcon::Disabled);
    return result;
}

std::vector<QPixmap> ToolBarImageList(ToolIconLook look)
{
    std::vector<QPixmap> images;
    // Position i holds the icon whose enum value is i, which assumes the ToolIcon values run from
    // 0 to kToolIconCount - 1 without gaps.
    for (int i = 0; i < kToolIconCount; ++i)
        images.push_back(ToolIconPixmap(static_cast<ToolIcon>(i), look));
    return images;
}

namespace {

constexpr int kTreeImageSize = 16;

void DrawTreeImage(QPainter &p, int index)
{
    // The pairs are 1/2, 3/4 and 5/6: the odd index is the unselected picture and the even one the
    // selected; 0 and any other index give an empty transparent image.
    const bool selected = index % 2 == 0;
    const QPen outline(QColor(60, 60, 60), 1.0);
    p.setPen(outline);
    switch (index) {
    case 1:
    case 2: { // a bound volume; opened when selected
        if (selected) {
            p.setBrush(QColor(250, 250, 235));
            p.drawPath(Polygon({{1.5, 3.5}, {8, 5}, {8, 14.5}, {1.5, 13}}));
            p.drawPath(Polygon({{14.5, 3.5}, {8, 5}, {8, 14.5}, {14.5, 13}}));
            p.setPen(QPen(QColor(160, 40, 40), 1.0));
            p.drawLine(QPointF(3, 7), QPointF(6.5, 7.8));
            p.drawLine(QPointF(9.5, 7.8), QPointF(13, 7));
        } else {
            p.setBrush(QColor(170, 40, 40));
            p.drawRect(QRectF(3.5, 1.5, 10, 13));
            p.setBrush(QColor(230, 190, 80));
            p.drawRect(QRectF(5.5, 4.5, 6, 3));
        }
        break;
    }
    case 3:
    case 4: { // a folder; open when selected
        p.setBrush(QColor(225, 175, 60));
        p.drawPath(Polygon({{1.5, 3.5}, {6, 3.5}, {7.5, 5}, {14.5, 5}, {14.5, 13.5}, {1.5, 13.5}}));
        // The back of the folder is always drawn; the selected picture adds a lighter front flap
        // over it.
        if (selected) {
            p.setBrush(QColor(250, 215, 110));
            p.drawPath(Polygon({{3.5, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {1.5, 13.5}}));
        }
        break;
    }
    case 5:
    case 6: { // a page of text; marked when selected
        p.setBrush(selected ? QColor(255, 245, 200) : Qt::white);
        p.drawPath(Polygon({{3.5, 1.5}, {10, 1.5}, {13.5, 5}, {13.5, 14.5}, {3.5, 14.5}}));
        p.setPen(QPen(selected ? QColor(200, 60, 30) : QColor(60, 100, 180), 1.0));
        for (const double y : {6.5, 9.0, 11.5})
            p.drawLine(QPointF(5.5, y), QPointF(11.5, y));
        break;
    }
    default: break;
    }
}

} // namespace

QPixmap TreeImage(int index)
{
    QPixmap pixmap(kTreeImageSize, kTreeImageSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawTreeImage(painter, index);
    return pixmap;
}

QIcon TreeItemIcon(int imageIndex, int selectedImageIndex)
{
    QIcon icon;
    icon.addPixmap(TreeImage(imageIndex), QIcon::Normal);
    // Example: TreeItemIcon(3, 4) shows a closed folder and, while its item is selected, an open
    // one.
    icon.addPixmap(TreeImage(selectedImageIndex), QIcon::Selected);
    return icon;
}

} // namespace yx
