// The graph control: axes (a logarithmic x axis when asked), plots, cursors and
// annotations drawn with QPainter from the control's graph_model.
#pragma once

#include <QWidget>
#include <map>

#include "ui_internal.h"

namespace vx46r::ui {

class graph_widget : public QWidget {
public:
    graph_widget(const graph_model &model, QWidget *parent);

    // Where each annotation's text is drawn, by annotation number. A label sits
    // beside its point, on the first side that keeps it inside the plot area and
    // clear of the labels placed before it; labels sharing a point stack. Only
    // the text moves: the annotation's point stays where the program put it.
    std::map<int, QRectF> annotation_label_rects() const;
    QRectF plot_area() const;   // inside the axes, in widget coordinates

protected:
    void paintEvent(QPaintEvent *) override;

private:
    double map_x(double x, const QRectF &area) const;
    double map_y(double y, const QRectF &area) const;
    const graph_model &model_;
};

}  // namespace vx46r::ui
