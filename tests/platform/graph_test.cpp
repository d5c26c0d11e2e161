// Plots by handle, cursors, annotations and axis ranges of the graph control.
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cmath>
#include <limits>

#include "test_panel.h"
#include "ui_graph.h"

namespace vx46r::testing {
namespace {

using uitest::graph;

class graph_test : public test_panel {
protected:
    int plot(int color, int style = VAL_THIN_LINE)
    {
        return PlotXY(panel, Curve, x, y, 3, VAL_DOUBLE, VAL_DOUBLE, style, VAL_NO_POINT, VAL_SOLID, 1, color);
    }
    std::vector<int> handles() const
    {
        std::vector<int> h;
        for (const auto &p : graph(panel, Curve).plots)
            h.push_back(p.handle);
        return h;
    }
    const double x[3] = {20, 1000, 20000};
    const double y[3] = {-3, 0, 6};
};

TEST_F(graph_test, PlotsHavePositiveHandlesAndGoSinglyOrAllAtOnce)
{
    const int a = plot(VAL_RED), b = plot(VAL_GREEN, VAL_FAT_LINE), c = plot(VAL_CYAN, VAL_BASE_ZERO_VERTICAL_BAR);
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    EXPECT_GT(c, 0);
    EXPECT_EQ(handles(), (std::vector<int>{a, b, c}));
    const auto &second = graph(panel, Curve).plots[1];
    EXPECT_EQ(second.plot_style, VAL_FAT_LINE);
    EXPECT_EQ(second.color, VAL_GREEN);
    EXPECT_EQ(second.y, (std::vector<double>{-3, 0, 6}));

    EXPECT_EQ(DeleteGraphPlot(panel, Curve, b, VAL_IMMEDIATE_DRAW), 0);
    EXPECT_EQ(handles(), (std::vector<int>{a, c}));
    // A handle already deleted is no plot any more, and deleting it again touches no other.
    EXPECT_LT(DeleteGraphPlot(panel, Curve, b, VAL_IMMEDIATE_DRAW), 0);
    EXPECT_EQ(handles(), (std::vector<int>{a, c}));
    // A new plot never reuses a deleted handle, so a stale handle cannot delete it.
    const int d = plot(VAL_BLUE);
    EXPECT_NE(d, b);
    EXPECT_LT(DeleteGraphPlot(panel, Curve, b, VAL_IMMEDIATE_DRAW), 0);
    EXPECT_EQ(handles(), (std::vector<int>{a, c, d}));

    EXPECT_EQ(DeleteGraphPlot(panel, Curve, -1, VAL_IMMEDIATE_DRAW), 0);
    EXPECT_TRUE(handles().empty());
    EXPECT_EQ(DeleteGraphPlot(panel, Curve, -1, VAL_IMMEDIATE_DRAW), 0);   // nothing left is no fault
    EXPECT_GT(plot(VAL_RED), d);
}

TEST_F(graph_test, PlotDataOfEachTypeIsTakenAsDoubles)
{
    const float xf[] = {20.5f, 30.25f};
    const int yi[] = {-2, 7};
    const int h = PlotXY(panel, Curve, xf, yi, 2, VAL_FLOAT, VAL_INTEGER, VAL_VERTICAL_BAR, VAL_SMALL_SOLID_SQUARE,
                         VAL_DOT, 1, VAL_YELLOW);
    ASSERT_GT(h, 0);
    const auto &p = graph(panel, Curve).plots.back();
    EXPECT_EQ(p.x, (std::vector<double>{20.5, 30.25}));
    EXPECT_EQ(p.y, (std::vector<double>{-2, 7}));
    EXPECT_EQ(p.point_style, VAL_SMALL_SOLID_SQUARE);
    EXPECT_EQ(p.line_style, VAL_DOT);
}

TEST_F(graph_test, FaultyPlotCallsAddNothing)
{
    const struct {
        const char *what;
        int control, count, xtype;
        const void *xs;
    } cases[] = {
        {"not a graph", Gain, 3, VAL_DOUBLE, x},
        {"negative count", Curve, -1, VAL_DOUBLE, x},
        {"no data", Curve, 3, VAL_DOUBLE, nullptr},
        {"unknown data type", Curve, 3, 99, x},
    };
    for (const auto &c : cases)
        EXPECT_LT(PlotXY(panel, c.control, c.xs, y, c.count, c.xtype, VAL_DOUBLE, VAL_THIN_LINE, VAL_NO_POINT,
                         VAL_SOLID, 1, VAL_RED),
                  0)
            << c.what;
    EXPECT_TRUE(handles().empty());
}

TEST_F(graph_test, CursorsAndAnnotationsMoveAndKeepTheirColours)
{
    int colour = 0;
    EXPECT_EQ(GetCursorAttribute(panel, Curve, 1, ATTR_CURSOR_COLOR, &colour), 0);
    EXPECT_EQ(colour, 0xFF8000);
    EXPECT_EQ(GetCursorAttribute(panel, Curve, 2, ATTR_CURSOR_COLOR, &colour), 0);
    EXPECT_EQ(colour, 0x00FF00);

    double cx = 0, cy = 0;
    EXPECT_EQ(GetGraphCursor(panel, Curve, 1, &cx, &cy), 0);
    EXPECT_EQ(cx, 100);
    EXPECT_EQ(SetGraphCursor(panel, Curve, 2, 2500, -4.5), 0);
    EXPECT_EQ(GetGraphCursor(panel, Curve, 2, &cx, &cy), 0);
    EXPECT_EQ(cx, 2500);
    EXPECT_EQ(cy, -4.5);

    EXPECT_EQ(SetAnnotationAttribute(panel, Curve, 1, ATTR_ANNOTATION_XVALUE, 2500.0), 0);
    EXPECT_EQ(SetAnnotationAttribute(panel, Curve, 1, ATTR_ANNOTATION_YVALUE, -4.5), 0);
    const auto &an = graph(panel, Curve).annotations.at(1);
    EXPECT_EQ(an.x, 2500);
    EXPECT_EQ(an.y, -4.5);
    EXPECT_EQ(an.text, "LC");

    // Cursors and annotations the file does not have are faults, not silent no-ops.
    EXPECT_LT(SetGraphCursor(panel, Curve, 3, 1, 1), 0);
    EXPECT_LT(GetCursorAttribute(panel, Curve, 12, ATTR_CURSOR_COLOR, &colour), 0);
    EXPECT_LT(SetAnnotationAttribute(panel, Curve, 2, ATTR_ANNOTATION_XVALUE, 1.0), 0);
    EXPECT_EQ(graph(panel, Curve).cursors.size(), 2u);
}

TEST_F(graph_test, AxisRangesChangeOnlyWhereAsked)
{
    EXPECT_TRUE(graph(panel, Curve).xlog);
    EXPECT_EQ(SetAxisRange(panel, Curve, VAL_MANUAL, 40, 16000, VAL_NO_CHANGE, 0, 0), 0);
    const auto &g = graph(panel, Curve);
    EXPECT_EQ(g.xmin, 40);
    EXPECT_EQ(g.xmax, 16000);
    EXPECT_EQ(g.ymin, -30);
    EXPECT_EQ(g.ymax, 15);
    // A logarithmic axis cannot start at or below zero; an empty range is no range.
    EXPECT_LT(SetAxisRange(panel, Curve, VAL_MANUAL, 0, 100, VAL_NO_CHANGE, 0, 0), 0);
    EXPECT_LT(SetAxisRange(panel, Curve, VAL_NO_CHANGE, 0, 0, VAL_MANUAL, 5, 5), 0);
    // An endless axis has no grid to draw.
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    EXPECT_LT(SetAxisRange(panel, Curve, VAL_MANUAL, 20, inf, VAL_NO_CHANGE, 0, 0), 0);
    EXPECT_LT(SetAxisRange(panel, Curve, VAL_MANUAL, nan, 100, VAL_NO_CHANGE, 0, 0), 0);
    EXPECT_LT(SetAxisRange(panel, Curve, VAL_NO_CHANGE, 0, 0, VAL_MANUAL, -inf, 5), 0);
    EXPECT_EQ(g.xmin, 40);
    EXPECT_EQ(g.xmax, 16000);
    EXPECT_EQ(g.ymin, -30);
    EXPECT_EQ(g.ymax, 15);
}

// The grid of a logarithmic axis is drawn decade by decade; the widest and the
// tiniest finite ranges must still end.
TEST_F(graph_test, ALogAxisOfAnyFiniteRangeIsDrawn)
{
    const struct {
        double lo, hi;
    } ranges[] = {{5e-324, 20000}, {1e-300, 1e300}, {20, 1.7e308}};
    for (const auto &r : ranges) {
        ASSERT_EQ(SetAxisRange(panel, Curve, VAL_MANUAL, r.lo, r.hi, VAL_NO_CHANGE, 0, 0), 0) << r.lo;
        QWidget *w = uitest::control(panel, Curve).widget;
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->grab().isNull()) << r.lo << " to " << r.hi;
    }
}

// A cursor's point at either end of the axis is drawn whole, over the frame; a
// cursor beyond the axis shows no point in the margin.
TEST_F(graph_test, ACursorAtTheAxisEndShowsItsWholePoint)
{
    auto *g = dynamic_cast<ui::graph_widget *>(uitest::control(panel, Curve).widget);
    ASSERT_NE(g, nullptr);
    const QRectF a = g->plot_area();
    const auto orange_near = [&](double x0, double x1, double y) {
        const QImage img = g->grab().toImage();
        for (int x = int(std::floor(x0)); x <= int(std::ceil(x1)); ++x)
            for (int dy = -1; dy <= 1; ++dy) {
                const QColor c = img.pixelColor(x, int(std::lround(y)) + dy);
                if (c.red() > 200 && c.green() > 90 && c.green() < 170 && c.blue() < 60)
                    return true;
            }
        return false;
    };
    const double y0 = a.top() + a.height() * 15.0 / 45.0;   // 0 on a -30..15 axis
    struct {
        double x;
        double margin_from, margin_to;   // widget x range outside the plot area
        bool seen;
    } cases[] = {
        {20, a.left() - 3.5, a.left() - 1.5, true},
        {20000, a.right() + 1.5, a.right() + 3.5, true},
        {10, a.left() - 3.5, a.left() - 1.5, false},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(SetGraphCursor(panel, Curve, 1, c.x, 0), 0);
        EXPECT_EQ(orange_near(c.margin_from, c.margin_to, y0), c.seen) << "cursor at " << c.x << " Hz";
    }
}

// A label moves off a line that runs through its place beside the point; where
// the plots leave it no room, it stays beside the point and the plot is drawn over it.
TEST_F(graph_test, ALabelNeverHidesAPlottedLine)
{
    auto *g = dynamic_cast<ui::graph_widget *>(uitest::control(panel, Curve).widget);
    ASSERT_NE(g, nullptr);
    std::vector<double> xs, ys;
    for (int i = 0; i <= 300; ++i)
        xs.push_back(20 * std::pow(1000.0, i / 300.0));
    const struct {
        const char *what;
        double level;   // dB of every point
        int style;
    } cases[] = {
        {"a thin line through the label's first place", 3, VAL_THIN_LINE},
        {"bars filling the whole plot", 15, VAL_VERTICAL_BAR},
    };
    ASSERT_EQ(SetAnnotationAttribute(panel, Curve, 1, ATTR_ANNOTATION_XVALUE, 1000.0), 0);
    ASSERT_EQ(SetAnnotationAttribute(panel, Curve, 1, ATTR_ANNOTATION_YVALUE, 0.0), 0);
    ASSERT_EQ(SetGraphCursor(panel, Curve, 1, 20, 0), 0);
    ASSERT_EQ(SetGraphCursor(panel, Curve, 2, 20, 0), 0);
    for (const auto &c : cases) {
        DeleteGraphPlot(panel, Curve, -1, VAL_IMMEDIATE_DRAW);
        ys.assign(xs.size(), c.level);
        ASSERT_GT(PlotXY(panel, Curve, xs.data(), ys.data(), int(xs.size()), VAL_DOUBLE, VAL_DOUBLE, c.style,
                         VAL_NO_POINT, VAL_SOLID, 1, VAL_GREEN),
                  0);
        const QRectF label = g->annotation_label_rects().at(1);
        EXPECT_TRUE(g->plot_area().contains(label)) << c.what;
        const QImage img = g->grab().toImage();
        // Green at the point, or in the pixel row next to it where a thin line is shared
        // between two rows by antialiasing.
        const auto green = [&](QPointF at) {
            for (double y : {std::floor(at.y()), std::ceil(at.y())}) {
                const QColor seen = img.pixelColor(int(std::lround(at.x())), int(y));
                if (seen.green() > 150 && seen.red() < 60 && seen.blue() < 60)
                    return true;
            }
            return false;
        };
        int hidden = 0;
        for (double x : xs) {
            const QPointF at = g->point_at(x, std::min(c.level, 14.0));
            hidden += g->plot_area().adjusted(2, 2, -2, -2).contains(at) && !green(at);
        }
        EXPECT_EQ(hidden, 0) << c.what;
        // Bars everywhere: the label keeps its place beside the point, under them.
        if (c.style == VAL_VERTICAL_BAR) {
            EXPECT_TRUE(green(label.center())) << c.what;
        }
    }
}

}  // namespace
}  // namespace vx46r::testing
