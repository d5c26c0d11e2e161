// The graph control: axes (a logarithmic x axis when asked), plots, cursors and
// annotations drawn with QPainter from the control's graph_model.
#pragma once

#include <QWidget>

class QPainter;
#include <map>

#include "ui_internal.h"

namespace vx46r::ui {

class graph_widget : public QWidget {
public:
    graph_widget(const graph_model &model, QWidget *parent);

    // Where each annotation's text is drawn, by annotation number. A label sits
    // inside the plot area and clear of the labels placed before it, at the place
    // nearest its point that leaves every plotted line uncovered; where no such place
    // is near, beside the point (labels sharing a point stack) with the lines drawn
    // over it. Only the text moves: the annotation's point stays where the program put it.
    std::map<int, QRectF> annotation_label_rects() const;
    QRectF plot_area() const;   // inside the axes, in widget coordinates
    QPointF point_at(double x, double y) const;   // where a data point is drawn

protected:
    void paintEvent(QPaintEvent *) override;

private:
    class ink_map;
    void draw_plots(QPainter &p, const QRectF &area) const;
    double map_x(double x, const QRectF &area) const;
    double map_y(double y, const QRectF &area) const;
    const graph_model &model_;
};

}  // namespace vx46r::ui
