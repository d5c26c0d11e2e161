// What a user sees of the level, crossover and dynamics blocks before touching
// anything: faders with their loudest position at the top, toggles in their state's
// colour, dimmed controls that stay legible, graph labels that stay readable.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QSlider>
#include <cmath>
#include <string>

#include "VX46R_Main.h"
#include "VX46R_uir.h"
#include "ui_graph.h"
#include "blocks_fixture.h"
#include "ui_test.h"

namespace {

using vx46r::testing::run_fresh;

QWidget *widget_of(int control)
{
    return vx46r::uitest::control(System_Main_Panel_Handle, control).widget;
}

QSlider *slider_of(int control) { return widget_of(control)->findChild<QSlider *>(); }

QColor face_colour(int control)
{
    QWidget *w = widget_of(control);
    const QImage image = w->grab().toImage();
    return image.pixelColor(3, image.height() / 2);
}

TEST(PanelLook, VolumeFadersHoldTheLoudestPositionAtTheTop)
{
    run_fresh([] {
        for (int fader : {Input_Volume_Slider, Output_Volume_Slider}) {
            QSlider *s = slider_of(fader);
            ASSERT_EQ(s->orientation(), Qt::Vertical);
            EXPECT_FALSE(s->invertedAppearance());
            // Position 120 (0 dB) stands 380 steps above the bottom (-90 dB, position 500).
            EXPECT_EQ(s->value(), 380);
            SetCtrlAttribute(System_Main_Panel_Handle, fader, ATTR_CTRL_INDEX, 0);
            EXPECT_EQ(s->value(), s->maximum()) << "+12 dB at the top";
            SetCtrlAttribute(System_Main_Panel_Handle, fader, ATTR_CTRL_INDEX, 500);
            EXPECT_EQ(s->value(), s->minimum()) << "-90 dB at the bottom";

            // One step up on the widget is one position louder.
            SetCtrlAttribute(System_Main_Panel_Handle, fader, ATTR_CTRL_INDEX, 120);
            s->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            int index = -1;
            GetCtrlAttribute(System_Main_Panel_Handle, fader, ATTR_CTRL_INDEX, &index);
            EXPECT_EQ(index, 119);
        }
        // A horizontal slider keeps its first position at the left.
        SetCtrlAttribute(System_Main_Panel_Handle, LC_Filter_Freq_Slider, ATTR_CTRL_INDEX, 1);
        EXPECT_EQ(slider_of(LC_Filter_Freq_Slider)->value(), 1);
    });
}

TEST(PanelLook, TogglesWearTheColourOfTheirState)
{
    struct Case { int control; QColor off, on; };
    const Case cases[] = {
        {Input_Mute_Button, QColor(0x4A4A4A), QColor(0xD03030)},
        {Output_Mute_Button, QColor(0x4A4A4A), QColor(0xD03030)},
        {Output_Polarity_Toggle, QColor(0x2E9E4F), QColor(0xD03030)},
        // The crossover buttons read "OFF" while on (1 = bypassed) and "ON" in green.
        {LC_Filter_State_Button, QColor(0x2E9E4F), QColor(0x5A5A5A)},
    };
    run_fresh([&] {
        for (const Case &c : cases) {
            SetCtrlVal(System_Main_Panel_Handle, c.control, 0);
            EXPECT_EQ(face_colour(c.control), c.off) << vx46r::uitest::control(System_Main_Panel_Handle, c.control).name;
            SetCtrlVal(System_Main_Panel_Handle, c.control, 1);
            EXPECT_EQ(face_colour(c.control), c.on) << vx46r::uitest::control(System_Main_Panel_Handle, c.control).name;
        }
    });
}

TEST(PanelLook, DimmedTextReadsAtThreeToOneOrBetter)
{
    run_fresh([] {
        // Dimmed at the factory values: the low cut's numeric and ring, the device list's offline items.
        for (int control : {LC_Filter_Freq_Numeric, LC_Filter_Type_Ring, Device_List}) {
            QWidget *w = widget_of(control);
            const QPalette &pal = w->palette();
            for (auto text : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
                for (auto ground : {QPalette::Base, QPalette::Window, QPalette::Button}) {
                    const double ratio = vx46r::ui::contrast_ratio(pal.color(QPalette::Disabled, text),
                                                                   pal.color(QPalette::Disabled, ground));
                    EXPECT_GE(ratio, 3.0) << vx46r::uitest::control(System_Main_Panel_Handle, control).name;
                }
            // Still plainly dimmer than live text.
            EXPECT_GT(vx46r::ui::relative_luminance(pal.color(QPalette::Disabled, QPalette::Text)),
                      vx46r::ui::relative_luminance(pal.color(QPalette::Active, QPalette::Text)) + 0.1);
        }
        EXPECT_FALSE(widget_of(LC_Filter_Freq_Numeric)->isEnabled());
    });
}

// Every label of the graph inside the plot area and clear of every other label.
void expect_labels_readable(int graph, int label_count)
{
    auto *g = dynamic_cast<vx46r::ui::graph_widget *>(widget_of(graph));
    ASSERT_NE(g, nullptr);
    const auto rects = g->annotation_label_rects();
    ASSERT_EQ(int(rects.size()), label_count);
    const QRectF area = g->plot_area();
    for (const auto &[n, r] : rects) {
        EXPECT_TRUE(area.contains(r)) << "annotation " << n << " leaves the plot area";
        for (const auto &[m, other] : rects)
            if (m > n) {
                EXPECT_FALSE(r.intersects(other)) << "annotations " << n << " and " << m << " overlap";
            }
    }
}

TEST(PanelLook, GraphLabelsStayInsideThePlotAndApart)
{
    run_fresh([] {
        // Factory values: Floor and Gate share (-135, -135), Comp and End (21, 21);
        // bands 9 and 10 sit 1 kHz apart near the top, HC at the 20 kHz edge.
        expect_labels_readable(Compressor_Noise_Graph, 4);
        expect_labels_readable(EQ_Graph, 12);

        // The points stay where the program put them: only the text moves.
        const auto &dyn = vx46r::uitest::graph(System_Main_Panel_Handle, Compressor_Noise_Graph);
        EXPECT_EQ(dyn.annotations.at(1).x, -135);
        EXPECT_EQ(dyn.annotations.at(2).x, -135);
        EXPECT_EQ(dyn.annotations.at(4).y, 21);
    });
}

// The points of a plot between two inputs whose pixel is not drawn in the plot's own
// colour, as the graph shows them now. Points next to a cursor's line or on its mark,
// and points on the plot area's frame, are left out: those are drawn over the curves
// on purpose.
std::vector<double> points_not_in_plot_colour(int graph, int plot_color, double from_x, double to_x)
{
    auto *g = dynamic_cast<vx46r::ui::graph_widget *>(widget_of(graph));
    EXPECT_NE(g, nullptr);
    if (!g)
        return {};
    const auto &model = vx46r::uitest::graph(System_Main_Panel_Handle, graph);
    const vx46r::ui::plot *curve = nullptr;
    for (const auto &p : model.plots)
        if (p.color == plot_color)
            curve = &p;
    EXPECT_NE(curve, nullptr) << "no plot of colour " << std::hex << plot_color;
    if (!curve)
        return {};
    const QImage image = g->grab().toImage();
    std::vector<double> hidden;
    for (std::size_t i = 0; i < curve->x.size(); ++i) {
        const double x = curve->x[i];
        if (x < from_x || x > to_x)
            continue;
        const QPointF at = g->point_at(x, curve->y[i]);
        if (!g->plot_area().adjusted(2, 2, -2, -2).contains(at))
            continue;
        bool marked = false;
        for (const auto &[n, c] : model.cursors) {
            (void)n;
            const QPointF mark = g->point_at(c.x, c.y);
            const double dx = mark.x() - at.x(), dy = mark.y() - at.y();
            marked = marked || std::fabs(dx) < 1.5 || std::hypot(dx, dy) < 5;
        }
        if (marked)
            continue;
        const QColor seen = image.pixelColor(int(std::lround(at.x())), int(std::lround(at.y())));
        if (seen.rgb() != QColor(QRgb(plot_color)).rgb())
            hidden.push_back(x);
    }
    return hidden;
}

TEST(PanelLook, GraphLabelsLeaveEveryPlottedPointVisible)
{
    run_fresh([] {
        // Gate at -41 dB and compressor at -20 dB, both at the factory's 1:1: a straight
        // line whose stretch between the thresholds the labels of both marks sit next to.
        ACT(vx46r::uitest::enter_number(System_Main_Panel_Handle, Compressor_Threshold_Numeric, -20));
        ACT(vx46r::uitest::enter_number(System_Main_Panel_Handle, Noise_Gate_Threshold_Numeric, -41));
        EXPECT_EQ(points_not_in_plot_colour(Compressor_Noise_Graph, 0x00FFFF, -41, -20), std::vector<double>{});
        EXPECT_EQ(points_not_in_plot_colour(Compressor_Noise_Graph, 0x00FFFF, -135, 21), std::vector<double>{});
        expect_labels_readable(Compressor_Noise_Graph, 4);

        // High cut on at 15 kHz: the total bends down under the labels of band 10 and
        // the high cut, which share the corner's place.
        ACT(vx46r::uitest::click(System_Main_Panel_Handle, HC_Filter_State_Button));
        ACT(vx46r::uitest::enter_number(System_Main_Panel_Handle, HC_Filter_Freq_Numeric, 15000));
        EXPECT_EQ(points_not_in_plot_colour(EQ_Graph, 0x00FFFF, 12000, 20000), std::vector<double>{});
        expect_labels_readable(EQ_Graph, 12);
    });
}

}  // namespace
