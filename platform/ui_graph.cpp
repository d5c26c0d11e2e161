#include "ui_graph.h"

#include <QPainter>
#include <QFontMetricsF>
#include <QImage>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace vx46r::ui {

namespace {

constexpr double cursor_point_radius = 3.5;

QColor rgb(int c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

QString axis_text(double v)
{
    if (std::fabs(v) >= 1000 && std::fmod(v, 1000) == 0)
        return QString::number(v / 1000) + "k";
    return QString::number(v, 'g', 4);
}

// Ticks of a logarithmic axis: 1, 2, 5 of each decade in range.
std::vector<double> log_ticks(double lo, double hi)
{
    std::vector<double> t;
    if (lo <= 0 || hi <= lo)
        return t;
    // A denormal lower end gives a decade of 0, which never grows; no finite range has
    // more decades than a double's exponent spans.
    double decade = std::pow(10.0, std::floor(std::log10(lo)));
    for (int n = 0; decade > 0 && decade <= hi && n < 700; ++n, decade *= 10)
        for (double m : {1.0, 2.0, 5.0}) {
            double v = decade * m;
            if (v >= lo * 0.999 && v <= hi * 1.001)
                t.push_back(v);
        }
    return t;
}

}  // namespace

graph_widget::graph_widget(const graph_model &model, QWidget *parent) : QWidget(parent), model_(model)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRectF graph_widget::plot_area() const
{
    const double left = 44, right = 10, top = 8, bottom = model_.xlabel.empty() ? 22 : 36;
    return QRectF(left, top, std::max(10.0, width() - left - right), std::max(10.0, height() - top - bottom));
}

QPointF graph_widget::point_at(double x, double y) const
{
    const QRectF a = plot_area();
    return QPointF(map_x(x, a), map_y(y, a));
}

double graph_widget::map_x(double x, const QRectF &a) const
{
    double lo = model_.xmin, hi = model_.xmax, f;
    if (model_.xlog && lo > 0 && hi > lo) {
        f = (std::log10(std::max(x, 1e-300)) - std::log10(lo)) / (std::log10(hi) - std::log10(lo));
    } else {
        f = hi != lo ? (x - lo) / (hi - lo) : 0;
    }
    return a.left() + f * a.width();
}

double graph_widget::map_y(double y, const QRectF &a) const
{
    double lo = model_.ymin, hi = model_.ymax;
    double f = hi != lo ? (y - lo) / (hi - lo) : 0;
    return a.bottom() - f * a.height();
}

// Which pixels the plots cover, counted over any rectangle in constant time (a
// summed-area table of a mask the plots are drawn into as on screen).
class graph_widget::ink_map {
public:
    explicit ink_map(const graph_widget &g) : w_(std::max(1, g.width())), h_(std::max(1, g.height()))
    {
        QImage mask(w_, h_, QImage::Format_Alpha8);
        mask.fill(Qt::transparent);
        {
            QPainter p(&mask);
            g.draw_plots(p, g.plot_area());
        }
        sum_.assign(std::size_t(w_ + 1) * std::size_t(h_ + 1), 0);
        for (int y = 0; y < h_; ++y) {
            const uchar *row = mask.constScanLine(y);
            int run = 0;
            for (int x = 0; x < w_; ++x) {
                run += row[x] != 0;
                at(x + 1, y + 1) = at(x + 1, y) + run;
            }
        }
    }
    // Pixels under r that any plot paints, r taken to the whole pixels it touches.
    int count(const QRectF &r) const
    {
        const int x0 = std::clamp(int(std::floor(r.left())), 0, w_), x1 = std::clamp(int(std::ceil(r.right())), 0, w_);
        const int y0 = std::clamp(int(std::floor(r.top())), 0, h_), y1 = std::clamp(int(std::ceil(r.bottom())), 0, h_);
        if (x1 <= x0 || y1 <= y0)
            return 0;
        return get(x1, y1) - get(x0, y1) - get(x1, y0) + get(x0, y0);
    }

private:
    int &at(int x, int y) { return sum_[std::size_t(y) * std::size_t(w_ + 1) + std::size_t(x)]; }
    int get(int x, int y) const { return sum_[std::size_t(y) * std::size_t(w_ + 1) + std::size_t(x)]; }
    int w_, h_;
    std::vector<int> sum_;
};

std::map<int, QRectF> graph_widget::annotation_label_rects() const
{
    const QRectF a = plot_area();
    const QFontMetricsF metrics(font());
    const double gap = 4, shift_step = 4;
    const ink_map ink(*this);
    std::map<int, QRectF> placed;
    for (const auto &[number, an] : model_.annotations) {
        if (an.text.empty())
            continue;
        const QString text = QString::fromStdString(an.text);
        const QSizeF size(metrics.horizontalAdvance(text) + 2, metrics.height());
        const double px = map_x(an.x, a), py = map_y(an.y, a);
        const double right = px + gap, left = px - gap - size.width();
        const double above = py - gap - size.height(), below = py + gap;
        auto fits = [&](const QRectF &r) {
            if (!a.contains(r))
                return false;
            for (const auto &[other, taken] : placed) {
                (void)other;
                if (taken.adjusted(-1, -1, 1, 1).intersects(r))
                    return false;
            }
            return true;
        };
        const double step = size.height() + 2;
        const int max_lines = int(a.height() / step) + 1;

        // Nearest to the point first: a label clear of every plotted line, beside the
        // point or moved up, down or sideways from it, but near enough to read as its.
        const double reach = 6 * step;
        QRectF chosen;
        bool found = false;
        double chosen_distance = 0;
        for (int line = 0; line <= max_lines; ++line)
            for (int shift = 0; shift * shift_step <= reach; ++shift) {
                const double dx = gap + shift * shift_step, dy = gap + line * step;
                const double distance = std::hypot(dx, dy);
                if (distance > reach + gap)
                    break;
                if (found && distance >= chosen_distance)
                    continue;
                const double up = above - line * step, down = below + line * step;
                const double r_x = right + shift * shift_step, l_x = left - shift * shift_step;
                for (QPointF corner : {QPointF(r_x, up), QPointF(r_x, down), QPointF(l_x, up), QPointF(l_x, down)}) {
                    const QRectF r(corner, size);
                    if (fits(r) && ink.count(r) == 0) {
                        chosen = r;
                        chosen_distance = distance;
                        found = true;
                        break;
                    }
                }
            }
        // No room clear of the lines: beside the point, or further up or down from it,
        // one line at a time; the lines are drawn over it.
        for (int line = 0; line <= max_lines && !found; ++line) {
            const double up = above - line * step, down = below + line * step;
            for (QPointF corner : {QPointF(right, up), QPointF(right, down), QPointF(left, up), QPointF(left, down)}) {
                const QRectF r(corner, size);
                if (fits(r)) {
                    chosen = r;
                    found = true;
                    break;
                }
            }
        }
        if (!found) {
            // No free place: keep it readable inside the plot area at least.
            chosen = QRectF(QPointF(right, above), size);
            chosen.moveLeft(std::clamp(chosen.left(), a.left(), a.right() - size.width()));
            chosen.moveTop(std::clamp(chosen.top(), a.top(), a.bottom() - size.height()));
        }
        placed[number] = chosen;
    }
    return placed;
}

void graph_widget::draw_plots(QPainter &p, const QRectF &a) const
{
    p.save();
    p.setClipRect(a);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const plot &pl : model_.plots) {
        const QColor col = rgb(pl.color);
        const size_t n = std::min(pl.x.size(), pl.y.size());
        Qt::PenStyle ls = pl.line_style == VAL_DOT ? Qt::DotLine : Qt::SolidLine;
        if (pl.plot_style == VAL_BASE_ZERO_VERTICAL_BAR || pl.plot_style == VAL_VERTICAL_BAR) {
            // Bars reach from the zero line (or the bottom of the axis) to each point, each
            // as wide as the step to its neighbour so a dense curve reads as a filled area.
            double base = pl.plot_style == VAL_BASE_ZERO_VERTICAL_BAR ? map_y(0, a) : a.bottom();
            QColor fill = col;
            if (pl.plot_style == VAL_BASE_ZERO_VERTICAL_BAR)
                fill.setAlpha(110);
            for (size_t i = 0; i < n; ++i) {
                double px = map_x(pl.x[i], a), py = map_y(pl.y[i], a);
                double half = 1.0;
                if (pl.plot_style == VAL_BASE_ZERO_VERTICAL_BAR && n > 1) {
                    double next = i + 1 < n ? map_x(pl.x[i + 1], a) : px;
                    double prev = i > 0 ? map_x(pl.x[i - 1], a) : px;
                    half = std::max(0.5, (next - prev) / 4.0 + 0.5);
                }
                p.fillRect(QRectF(px - half, std::min(base, py), 2 * half, std::fabs(base - py)), fill);
            }
        } else if (n > 0) {
            QPainterPath path(QPointF(map_x(pl.x[0], a), map_y(pl.y[0], a)));
            for (size_t i = 1; i < n; ++i)
                path.lineTo(map_x(pl.x[i], a), map_y(pl.y[i], a));
            p.setPen(QPen(col, pl.plot_style == VAL_FAT_LINE ? 3 : 1, ls));
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
        }
        if (pl.point_style == VAL_SMALL_SOLID_SQUARE)
            for (size_t i = 0; i < n; ++i)
                p.fillRect(QRectF(map_x(pl.x[i], a) - 1.5, map_y(pl.y[i], a) - 1.5, 3, 3), col);
    }
    p.restore();
}

void graph_widget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QRectF a = plot_area();
    p.fillRect(a, rgb(model_.plot_color));
    p.setPen(palette().windowText().color());

    // Grid and axis labels.
    QPen grid(rgb(model_.grid_color), 1, Qt::DotLine);
    std::vector<double> xt;
    if (model_.xlog) {
        xt = log_ticks(model_.xmin, model_.xmax);
    } else {
        for (int i = 0; i <= model_.xdivisions; ++i)
            xt.push_back(model_.xmin + (model_.xmax - model_.xmin) * i / std::max(1, model_.xdivisions));
    }
    for (double v : xt) {
        double px = map_x(v, a);
        p.setPen(grid);
        p.drawLine(QPointF(px, a.top()), QPointF(px, a.bottom()));
        p.setPen(palette().windowText().color());
        p.drawText(QRectF(px - 30, a.bottom() + 2, 60, 14), Qt::AlignHCenter | Qt::AlignTop, axis_text(v));
    }
    for (int i = 0; i <= model_.ydivisions; ++i) {
        double v = model_.ymin + (model_.ymax - model_.ymin) * i / std::max(1, model_.ydivisions);
        double py = map_y(v, a);
        p.setPen(grid);
        p.drawLine(QPointF(a.left(), py), QPointF(a.right(), py));
        p.setPen(palette().windowText().color());
        p.drawText(QRectF(0, py - 7, a.left() - 4, 14), Qt::AlignRight | Qt::AlignVCenter, axis_text(v));
    }
    if (!model_.xlabel.empty())
        p.drawText(QRectF(a.left(), a.bottom() + 16, a.width(), 16), Qt::AlignHCenter,
                   QString::fromStdString(model_.xlabel));
    if (!model_.ylabel.empty()) {
        p.save();
        p.translate(10, a.center().y());
        p.rotate(-90);
        p.drawText(QRectF(-a.height() / 2, -10, a.height(), 14), Qt::AlignHCenter,
                   QString::fromStdString(model_.ylabel));
        p.restore();
    }

    // Labels go under the plots: one that found no place clear of the lines leaves
    // them whole. A backing of the plot's colour keeps it readable over the grid.
    p.save();
    p.setClipRect(a);
    QColor backing = rgb(model_.plot_color);
    backing.setAlpha(200);
    for (const auto &[number, box] : annotation_label_rects()) {
        const annotation &an = model_.annotations.at(number);
        p.fillRect(box, backing);
        p.setPen(rgb(an.color));
        p.drawText(box, Qt::AlignCenter, QString::fromStdString(an.text));
    }
    p.restore();

    draw_plots(p, a);

    p.setClipRect(a);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const auto &[number, c] : model_.cursors) {
        (void)number;
        const double px = map_x(c.x, a);
        p.setPen(QPen(rgb(c.color), 1, Qt::DashLine));
        p.drawLine(QPointF(px, a.top()), QPointF(px, a.bottom()));
    }
    p.setClipping(false);
    p.setPen(palette().mid().color());
    p.setBrush(Qt::NoBrush);
    p.drawRect(a);

    // A cursor at the axis's end (a crossover at 20 Hz or 20 kHz) shows its whole
    // point over the frame; one beyond the range shows none.
    p.setClipRect(a.adjusted(-cursor_point_radius - 1, -cursor_point_radius - 1, cursor_point_radius + 1,
                             cursor_point_radius + 1));
    for (const auto &[number, c] : model_.cursors) {
        (void)number;
        const QPointF at(map_x(c.x, a), map_y(c.y, a));
        if (!a.adjusted(-0.5, -0.5, 0.5, 0.5).contains(at))
            continue;
        p.setPen(QPen(rgb(c.color), 1));
        p.setBrush(rgb(c.color));
        p.drawEllipse(at, cursor_point_radius, cursor_point_radius);
    }
}

}  // namespace vx46r::ui
