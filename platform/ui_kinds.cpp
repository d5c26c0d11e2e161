// The control kinds of the panels, each in one place (its row in `kind_rows`): what
// it reads from the resource file, the widget that shows it, how the widget shows
// the model, and the user signals that reach the one path of user actions.
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "ui_graph.h"
#include "ui_internal.h"
#include "uir_parse.h"

namespace vx46r::ui {

QColor colour_of(int rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

QString qs(const std::string &s) { return QString::fromStdString(s); }

// Plainly greyer than live text, and still readable on the panel and in the lists
// (about 4:1 on the window colour).
const QColor Dimmed_Text_Colour(0x76, 0x76, 0x76);

namespace {

class led_widget : public QWidget {
public:
    led_widget(const control_state &c, int on_color, int off_color, QWidget *parent)
        : QWidget(parent), c_(c), on_(colour_of(on_color)), off_(colour_of(off_color))
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor col = c_.on ? on_ : off_;
        if (!isEnabled())
            col = col.darker(160);
        p.setBrush(col);
        p.setPen(QPen(Qt::black, 1));
        int d = std::min(width(), height()) - 2;
        p.drawEllipse(QRectF((width() - d) / 2.0, (height() - d) / 2.0, d, d));
    }

private:
    const control_state &c_;
    QColor on_, off_;
};

class numeric_box : public QDoubleSpinBox {
public:
    numeric_box(control_state &c, QWidget *parent) : QDoubleSpinBox(parent), c_(c) {}

    QString textFromValue(double v) const override
    {
        QString s = shown_text(c_, v);
        if (c_.show_plus && v > 0)
            s.prepend('+');
        return s;
    }
    double valueFromText(const QString &text) const override
    {
        double v = 0;
        typed_number(c_, number_text(text), v);
        return v;
    }
    QValidator::State validate(QString &text, int &) const override
    {
        // Judged at the precision shown, as the value it stands for is taken. Text that
        // is no number (yet) may still be typed; entered as it stands it is refused, and
        // so is a number beyond the control's range: neither is reported, and the control
        // shows its value again.
        double v = 0;
        if (!typed_number(c_, number_text(text), v))
            return QValidator::Intermediate;
        return v < minimum() || v > maximum() ? QValidator::Intermediate : QValidator::Acceptable;
    }
    // Refused text stays refused: the widget's own mending would drop a decimal comma
    // as a group separator and take ten times the number typed.
    void fixup(QString &) const override {}
    void stepBy(int steps) override
    {
        // Text typed and not yet entered is entered first, as Enter would; refused, the
        // control shows its value again and does not step.
        QString t = text();
        int at = 0;
        const bool typed_taken = validate(t, at) == QValidator::Acceptable;
        interpretText();
        if (typed_taken)
            user_step_number(c_, steps);
    }

private:
    // The number without its unit, which may end the text (with spaces before it) and
    // stands nowhere else: "1 dB2" is no number, not 12. A user who types the unit over
    // the number, which is all the box selects, leaves the box's own after it: "-6 dB dB".
    // The unit is taken in any case, as engineers write "db" and "hz" as often as not.
    QString number_text(const QString &text) const
    {
        QString t = text.trimmed();
        const QString unit = suffix().trimmed();
        for (int units = 0; units < 2 && !unit.isEmpty() && t.endsWith(unit, Qt::CaseInsensitive); ++units) {
            t.chop(unit.size());
            t = t.trimmed();
        }
        return t;
    }

    control_state &c_;
};

void apply_colours(QWidget *w, const uir::attributes &a)
{
    if (!a.has("color") && !a.has("text_color"))
        return;
    QPalette pal = w->palette();
    if (a.has("color")) {
        QColor c = colour_of(a.integer("color"));
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
            pal.setColor(role, c);
        w->setAutoFillBackground(true);
    }
    if (a.has("text_color")) {
        QColor c = colour_of(a.integer("text_color"));
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            pal.setColor(role, c);
    }
    w->setPalette(pal);
}

// A toggle wears the colour its state is given, so a muted channel or a block
// switched on reads at a glance; the text takes black or white, whichever stands
// out more from it. The face is painted flat: a pressed-in look would hide it.
void show_toggle_colour(QPushButton &b, int colour)
{
    if (colour < 0) {
        if (!b.styleSheet().isEmpty())
            b.setStyleSheet(QString());
        return;
    }
    const QColor face = colour_of(colour);
    const QColor text = relative_luminance(face) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    const QString sheet = QString("QPushButton { background-color: %1; color: %2; border: 1px solid %3;"
                                  " border-radius: 3px; padding: 1px 4px; }"
                                  "QPushButton:disabled { background-color: %4; color: %5; }")
                              .arg(face.name(), text.name(), face.darker(160).name(), face.lighter(130).name(),
                                   text == Qt::black ? "#505050" : "#E8E8E8");
    // Restyling is costly; a refresh writes most toggles with the state they show.
    if (b.styleSheet() != sheet)
        b.setStyleSheet(sheet);
}

QPixmap load_image(const std::string &path)
{
    if (path.empty())
        return {};
    return QPixmap(qs(resolve_path(path)));
}

QColor mixed(const QColor &a, const QColor &b, double share_of_a)
{
    const double s = share_of_a, r = 1 - s;
    return QColor::fromRgbF(float(a.redF() * s + b.redF() * r), float(a.greenF() * s + b.greenF() * r),
                            float(a.blueF() * s + b.blueF() * r));
}

// Every item takes a choice by mouse and keys; a dimmed one only reads greyer. The
// active item wears the selection colour in bold, items marked selected before it a
// pale tint of that colour, so the current choice never looks like an earlier one.
void build_tree_item(QTreeWidgetItem *it, const tree_item &t, bool active)
{
    it->setText(0, qs(t.label));
    it->setFlags(Qt::ItemIsEnabled);
    QFont font = it->font(0);
    font.setBold(active);
    it->setFont(0, font);
    const QPalette &pal = QApplication::palette();
    const QColor highlight = pal.color(QPalette::Highlight);
    QColor text = pal.color(QPalette::Text);
    QBrush back;
    if (active) {
        back = highlight;
        text = pal.color(QPalette::HighlightedText);
    } else if (t.selected) {
        back = mixed(highlight, pal.color(QPalette::Base), 0.25);
    }
    if (t.dimmed)
        text = active ? mixed(text, highlight, 0.6) : Dimmed_Text_Colour;
    it->setBackground(0, back);
    it->setForeground(0, text);
}

// A vertical slider shows its first position at the top, as a fader shows its
// loudest level: the widget counts upward from the bottom, so its value runs
// opposite to the position index. The groove fills from the bottom to the handle
// and the up key moves the handle up. The mapping is its own inverse.
int slider_index_of_widget_value(const QSlider &s, int value)
{
    return s.orientation() == Qt::Vertical ? s.maximum() - value : value;
}

// ---- the kinds ----
// Each kind in one place: what it reads from the resource file beyond the common
// attributes, the widget that shows it, how that widget shows the model (with its
// signals blocked), the user signals that reach the one path of user actions, and
// what is undone when its panel goes. A kind leaves out what it does not need.

struct kind_defaults {
    static void read(control_state &, const uir::control &) {}
    static void sync(control_state &) {}
    static void connect(control_state &) {}
    static void release(control_state &c)
    {
        if (c.widget)
            QObject::disconnect(c.widget, nullptr, nullptr, nullptr);
    }
};

// Rings, lists and sliders: their entries, and the one chosen.
void read_entries(control_state &c, const uir::control &src)
{
    for (const auto &e : src.entries) {
        if (e.keyword != "item")
            continue;
        c.items.push_back({e.argument, uir::item_value(e, c.items.size())});
    }
    const uir::attributes &a = src.attrs;
    c.index = c.items.empty() ? -1 : std::clamp(a.integer("index", 0), 0, static_cast<int>(c.items.size()) - 1);
    c.number = c.index >= 0 ? c.items[c.index].value : 0;
}

// Toggles, LEDs and picture buttons: a state, and how each state looks.
void read_switch(control_state &c, const uir::control &src)
{
    const uir::attributes &a = src.attrs;
    c.on = a.integer("value") ? 1 : 0;
    c.on_color = a.has("on_color") ? a.integer("on_color") : -1;
    c.off_color = a.has("off_color") ? a.integer("off_color") : -1;
    c.on_text = a.text("on_text", c.label);
    c.off_text = a.text("off_text", c.label);
    c.image = a.text("image");
    c.toggle_button = a.flag("toggle", true);
}

// A list's entries, rebuilt only when they changed.
template <typename List, typename Text>
void show_entries(List *l, const control_state &c, Text text_of)
{
    bool same = l->count() == static_cast<int>(c.items.size());
    for (int i = 0; same && i < l->count(); ++i)
        same = text_of(l, i).toStdString() == c.items[i].label;
    if (!same) {
        l->clear();
        for (const auto &it : c.items)
            l->addItem(qs(it.label));
    }
}

struct numeric_kind : kind_defaults {
    static void read(control_state &c, const uir::control &src)
    {
        const uir::attributes &a = src.attrs;
        c.min = a.number("min", -1e9);
        c.max = a.number("max", 1e9);
        c.incr = a.number("incr", 1);
        c.precision = a.integer("precision", 2);
        c.show_plus = a.flag("show_plus");
        c.indicator = a.flag("indicator");
        c.unit = a.text("unit");
        c.number = a.number("value", std::clamp(0.0, c.min, c.max));
    }
    static QWidget *make(control_state &c, const uir::control &src, QWidget *canvas, QSize)
    {
        const uir::attributes &a = src.attrs;
        auto *b = new numeric_box(c, canvas);
        b->setLocale(QLocale::c());
        b->setKeyboardTracking(false);
        b->setDecimals(15);
        b->setRange(a.has("min") ? c.min : -1e9, a.has("max") ? c.max : 1e9);
        b->setSingleStep(c.incr);
        if (!c.unit.empty())
            b->setSuffix(" " + qs(c.unit));
        b->setAccelerated(true);
        if (c.indicator) {
            // Shows what the program writes; the user neither types nor steps it.
            b->setReadOnly(true);
            b->setButtonSymbols(QAbstractSpinBox::NoButtons);
            b->setFocusPolicy(Qt::NoFocus);
        }
        return b;
    }
    static void sync(control_state &c)
    {
        auto *b = static_cast<numeric_box *>(c.widget);
        b->setSingleStep(c.incr);
        // setValue() clamps to the widget's range; the model keeps what the program wrote.
        b->setValue(c.number);
    }
    static void connect(control_state &c)
    {
        control_state *cp = &c;
        QObject::connect(static_cast<numeric_box *>(c.widget), qOverload<double>(&QDoubleSpinBox::valueChanged),
                         [cp](double v) { user_set_number(*cp, v); });
    }
};

struct ring_kind : kind_defaults {
    static void read(control_state &c, const uir::control &src) { read_entries(c, src); }
    static QWidget *make(control_state &, const uir::control &, QWidget *canvas, QSize) { return new QComboBox(canvas); }
    static void sync(control_state &c)
    {
        auto *b = static_cast<QComboBox *>(c.widget);
        show_entries(b, c, [](QComboBox *l, int i) { return l->itemText(i); });
        b->setCurrentIndex(c.index);
    }
    static void connect(control_state &c)
    {
        control_state *cp = &c;
        QObject::connect(static_cast<QComboBox *>(c.widget), qOverload<int>(&QComboBox::activated),
                         [cp](int i) { user_choose_index(*cp, i); });
    }
};

struct listbox_kind : kind_defaults {
    static void read(control_state &c, const uir::control &src) { read_entries(c, src); }
    static QWidget *make(control_state &, const uir::control &, QWidget *canvas, QSize) { return new QListWidget(canvas); }
    static void sync(control_state &c)
    {
        auto *l = static_cast<QListWidget *>(c.widget);
        show_entries(l, c, [](QListWidget *w, int i) { return w->item(i)->text(); });
        l->setCurrentRow(c.index);
    }
    static void connect(control_state &c)
    {
        control_state *cp = &c;
        QObject::connect(static_cast<QListWidget *>(c.widget), &QListWidget::currentRowChanged,
                         [cp](int i) { if (i >= 0) user_choose_index(*cp, i); });
    }
};

struct slider_kind : kind_defaults {
    static void read(control_state &c, const uir::control &src) { read_entries(c, src); }
    static QWidget *make(control_state &c, const uir::control &src, QWidget *canvas, QSize size)
    {
        const uir::attributes &a = src.attrs;
        auto *w = new QWidget(canvas);
        bool vertical = a.flag("vertical");
        auto *s = new QSlider(vertical ? Qt::Vertical : Qt::Horizontal, w);
        s->setRange(0, std::max(0, static_cast<int>(c.items.size()) - 1));
        s->setPageStep(std::max(1, static_cast<int>(c.items.size()) / 10));
        s->setObjectName("slider");
        QLabel *v = nullptr;
        if (a.flag("show_value")) {
            v = new QLabel(w);
            v->setObjectName("value");
            v->setAlignment(Qt::AlignCenter);
        }
        const int width = size.width(), height = size.height();
        if (v && !vertical) {
            s->setGeometry(0, 0, width - 60, height);
            v->setGeometry(width - 58, 0, 58, height);
        } else if (v) {
            s->setGeometry(0, 0, width, height - 18);
            v->setGeometry(0, height - 18, width, 18);
        } else {
            s->setGeometry(0, 0, width, height);
        }
        return w;
    }
    static void sync(control_state &c)
    {
        auto *s = c.widget->findChild<QSlider *>();
        QSignalBlocker bs(s);
        s->setRange(0, std::max(0, static_cast<int>(c.items.size()) - 1));
        if (c.index >= 0)
            s->setValue(slider_index_of_widget_value(*s, c.index));
        if (auto *v = c.widget->findChild<QLabel *>("value"))
            v->setText(c.index >= 0 && c.index < static_cast<int>(c.items.size()) ? qs(c.items[c.index].label) : QString());
    }
    static void connect(control_state &c)
    {
        control_state *cp = &c;
        auto *s = c.widget->findChild<QSlider *>();
        QObject::connect(s, &QSlider::valueChanged, [cp, s](int widget_value) {
            const int v = slider_index_of_widget_value(*s, widget_value);
            if (s->isSliderDown()) {
                cp->index = v;
                cp->number = cp->items.empty() ? v : cp->items[v].value;
                sync_widget(*cp);
                dispatch_control(*cp, EVENT_VAL_CHANGED, 0, 0);
            } else {
                user_slider_positions(*cp, {v});
            }
        });
        QObject::connect(s, &QSlider::sliderReleased, [cp]() { dispatch_control(*cp, EVENT_COMMIT, 0, 0); });
    }
    static void release(control_state &c)
    {
        kind_defaults::release(c);
        if (c.widget)
            QObject::disconnect(c.widget->findChild<QSlider *>(), nullptr, nullptr, nullptr);
    }
};

struct toggle_kind : kind_defaults {
    static void read(control_state &c, const uir::control &src) { read_switch(c, src); }
    static QWidget *make(control_state &, const uir::control &, QWidget *canvas, QSize)
    {
        auto *b = new QPushButton(canvas);
        b->setCheckable(true);
        return b;
    }
    static void sync(control_state &c)
    {
        auto *b = static_cast<QPushButton *>(c.widget);
        b->setChecked(c.on != 0);
        b->setText(qs(c.on ? c.on_text : c.off_text));
        show_toggle_colour(*b, c.on ? c.on_color : c.off_color);
    }
    static void connect(control_state &c)
    {
        control_state *cp = &c;
        QObject::connect(static_cast<QPushButton *>(c.widget), &QPushButton::clicked,
                         [cp](bool checked) { user_set_on(*cp, checked ? 1 : 0); });
    }
};

struct command_kind : kind_defaults {
    static QWidget *make(control_state &c, const uir::control &, QWidget *canvas, QSize)
    {
        return new QPushButton(qs(c.label), canvas);
    }
    static void sync(control_state &c) { static_cast<QPushButton *>(c.widget)->setText(qs(c.label)); }
    static void connect(control_state &c)
    {
        control_state *cp = &c;
        QObject::connect(static_cast<QPushButton *>(c.widget), &QPushButton::clicked, [cp]() { user_commit(*cp); });
    }
};

struct led_kind : kind_defaults {
    static void read(control_state &c, const uir::control &src) { read_switch(c, src); }
    static QWidget *make(control_state &c, const uir::control &src, QWidget *canvas, QSize)
    {
        const uir::attributes &a = src.attrs;
        return new led_widget(c, a.integer("on_color", 0x00FF00), a.integer("off_color", 0x404040), canvas);
    }
    static void sync(control_state &c) { c.widget->update(); }
};

struct string_kind : kind_defaults {
    static void read(control_state &c, const uir::control &src) { c.text = src.attrs.text("value"); }
    static QWidget *make(control_state &, const uir::control &src, QWidget *canvas, QSize)
    {
        auto *e = new QLineEdit(canvas);
        if (src.attrs.has("max_length"))
            e->setMaxLength(src.attrs.integer("max_length"));
        return e;
    }
    static void sync(control_state &c)
    {
        auto *e = static_cast<QLineEdit *>(c.widget);
        e->setText(qs(c.text));
        e->setModified(false);
    }
    static void connect(control_state &c)
    {
        control_state *cp = &c;
        auto *e = static_cast<QLineEdit *>(c.widget);
        QObject::connect(e, &QLineEdit::editingFinished, [cp, e]() {
            if (!e->isModified())
                return;
            e->setModified(false);
            user_set_text(*cp, e->text().toStdString());
        });
    }
};

struct textmsg_kind : kind_defaults {
    static void read(control_state &c, const uir::control &src) { c.text = src.attrs.text("value", c.label); }
    static QWidget *make(control_state &, const uir::control &src, QWidget *canvas, QSize)
    {
        const uir::attributes &a = src.attrs;
        auto *l = new QLabel(canvas);
        std::string align = a.text("align", "left");
        l->setAlignment((align == "center" ? Qt::AlignHCenter : align == "right" ? Qt::AlignRight : Qt::AlignLeft) |
                        Qt::AlignVCenter);
        if (a.has("font_size")) {
            QFont f = l->font();
            f.setPointSize(a.integer("font_size"));
            l->setFont(f);
        }
        return l;
    }
    static void sync(control_state &c) { static_cast<QLabel *>(c.widget)->setText(qs(c.text)); }
};

struct textbox_kind : kind_defaults {
    static void read(control_state &c, const uir::control &src) { c.text = src.attrs.text("value"); }
    static QWidget *make(control_state &, const uir::control &, QWidget *canvas, QSize)
    {
        auto *t = new QPlainTextEdit(canvas);
        t->setReadOnly(true);
        return t;
    }
    static void sync(control_state &c) { static_cast<QPlainTextEdit *>(c.widget)->setPlainText(qs(c.text)); }
};

struct decoration_kind : kind_defaults {
    static QWidget *make(control_state &c, const uir::control &src, QWidget *canvas, QSize)
    {
        const uir::attributes &a = src.attrs;
        auto *f = new QFrame(canvas);
        int width = a.integer("width", 100), height = a.integer("height", 100);
        if (height <= 2)
            f->setFrameShape(QFrame::HLine);
        else if (width <= 2)
            f->setFrameShape(QFrame::VLine);
        else
            f->setFrameShape(QFrame::StyledPanel);
        f->setFrameShadow(QFrame::Sunken);
        if (a.has("frame_color")) {
            QPalette pal = f->palette();
            pal.setColor(QPalette::WindowText, colour_of(a.integer("frame_color")));
            f->setPalette(pal);
            f->setFrameShape(f->frameShape() == QFrame::StyledPanel ? QFrame::Box : f->frameShape());
            f->setFrameShadow(QFrame::Plain);
        }
        if (!c.label.empty()) {
            auto *t = new QLabel(qs(c.label), f);
            t->move(6, 2);
        }
        return f;
    }
};

struct picture_kind : kind_defaults {
    static void read(control_state &c, const uir::control &src) { c.image = src.attrs.text("image"); }
    static QWidget *make(control_state &, const uir::control &, QWidget *canvas, QSize)
    {
        auto *l = new QLabel(canvas);
        l->setAlignment(Qt::AlignCenter);
        return l;
    }
    static void sync(control_state &c)
    {
        QPixmap pm = load_image(c.image);
        auto *l = static_cast<QLabel *>(c.widget);
        l->setPixmap(pm.isNull() ? QPixmap() : pm.scaled(l->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
};

struct picturebutton_kind : kind_defaults {
    static void read(control_state &c, const uir::control &src) { read_switch(c, src); }
    static QWidget *make(control_state &, const uir::control &, QWidget *canvas, QSize)
    {
        auto *b = new QToolButton(canvas);
        b->setCheckable(false);
        return b;
    }
    static void sync(control_state &c)
    {
        auto *b = static_cast<QToolButton *>(c.widget);
        b->setIcon(QIcon(load_image(c.image)));
        b->setIconSize(b->size() - QSize(6, 6));
        b->setDown(c.toggle_button && c.on);
    }
    static void connect(control_state &c)
    {
        control_state *cp = &c;
        QObject::connect(static_cast<QToolButton *>(c.widget), &QToolButton::clicked, [cp]() {
            if (cp->toggle_button)
                user_set_on(*cp, cp->on ? 0 : 1);
            else
                user_commit(*cp);
        });
    }
};

struct table_kind : kind_defaults {
    static void read(control_state &c, const uir::control &src)
    {
        const uir::attributes &a = src.attrs;
        c.cells.assign(uir::table_rows(src), std::vector<double>(uir::table_columns(src), 0.0));
        c.precision = a.integer("precision", 6);
        c.min = a.number("min", -1e300);
        c.max = a.number("max", 1e300);
    }
    static QWidget *make(control_state &c, const uir::control &src, QWidget *canvas, QSize)
    {
        const uir::attributes &a = src.attrs;
        int rows = c.cells.size(), columns = c.cells.empty() ? 1 : c.cells[0].size();
        auto *t = new QTableWidget(rows, columns, canvas);
        QStringList headers;
        for (const auto &e : src.entries)
            if (e.keyword == "column")
                headers << qs(e.argument);
        if (!headers.isEmpty())
            t->setHorizontalHeaderLabels(headers);
        if (a.has("column_width"))
            for (int i = 0; i < columns; ++i)
                t->setColumnWidth(i, a.integer("column_width"));
        else
            t->horizontalHeader()->setStretchLastSection(true);
        t->verticalHeader()->setDefaultSectionSize(20);
        for (int r = 0; r < rows; ++r)
            for (int col = 0; col < columns; ++col)
                t->setItem(r, col, new QTableWidgetItem);
        return t;
    }
    static void sync(control_state &c)
    {
        auto *t = static_cast<QTableWidget *>(c.widget);
        for (size_t r = 0; r < c.cells.size(); ++r)
            for (size_t col = 0; col < c.cells[r].size(); ++col)
                t->item(static_cast<int>(r), static_cast<int>(col))->setText(shown_text(c, c.cells[r][col]));
    }
    static void connect(control_state &c)
    {
        control_state *cp = &c;
        auto *t = static_cast<QTableWidget *>(c.widget);
        QObject::connect(t, &QTableWidget::cellChanged, [cp, t](int row, int column) {
            double v = 0;
            if (!typed_number(*cp, t->item(row, column)->text(), v)) {
                sync_widget(*cp);  // not a number: the cell keeps its value
                return;
            }
            user_edit_cell(*cp, row, column, v);
        });
    }
};

struct tree_kind : kind_defaults {
    static void read(control_state &c, const uir::control &src)
    {
        for (const auto &e : src.entries)
            if (e.keyword == "item")
                c.tree.push_back({e.argument, static_cast<int>(uir::item_value(e, c.tree.size())), false,
                                  e.attrs.flag("dimmed")});
        c.active = c.tree.empty() ? -1 : std::clamp(src.attrs.integer("index", 0), -1, static_cast<int>(c.tree.size()) - 1);
    }
    static QWidget *make(control_state &c, const uir::control &, QWidget *canvas, QSize)
    {
        auto *t = new QTreeWidget(canvas);
        t->setHeaderHidden(true);
        t->setRootIsDecorated(false);
        t->setSelectionMode(QAbstractItemView::NoSelection);
        t->setUniformRowHeights(true);
        for (size_t i = 0; i < c.tree.size(); ++i)
            t->addTopLevelItem(new QTreeWidgetItem);
        return t;
    }
    static void sync(control_state &c)
    {
        auto *t = static_cast<QTreeWidget *>(c.widget);
        // The program may have inserted or deleted items since the last drawing.
        const int count = static_cast<int>(c.tree.size());
        while (t->topLevelItemCount() > count)
            delete t->takeTopLevelItem(t->topLevelItemCount() - 1);
        while (t->topLevelItemCount() < count)
            t->addTopLevelItem(new QTreeWidgetItem);
        for (size_t i = 0; i < c.tree.size(); ++i)
            build_tree_item(t->topLevelItem(static_cast<int>(i)), c.tree[i], static_cast<int>(i) == c.active);
        t->setCurrentItem(c.active >= 0 ? t->topLevelItem(c.active) : nullptr);
    }
    static void connect(control_state &c)
    {
        control_state *cp = &c;
        auto *t = static_cast<QTreeWidget *>(c.widget);
        // A mouse choice commits on the click (also of the item already active); a
        // keyboard move commits when the active item changes.
        QObject::connect(t, &QTreeWidget::itemClicked, [cp, t](QTreeWidgetItem *it, int) {
            int i = t->indexOfTopLevelItem(it);
            if (i >= 0)
                user_choose_tree_item(*cp, i);
        });
        QObject::connect(t, &QTreeWidget::currentItemChanged, [cp, t](QTreeWidgetItem *it, QTreeWidgetItem *) {
            if (!it || QApplication::mouseButtons() != Qt::NoButton)
                return;
            int i = t->indexOfTopLevelItem(it);
            if (i >= 0)
                user_choose_tree_item(*cp, i);
        });
    }
};

// No widget: a Qt timer on the panel, held back while a message box waits.
struct timer_kind : kind_defaults {
    static void read(control_state &c, const uir::control &src)
    {
        c.interval = src.attrs.number("interval", 1.0);
        c.enabled = src.attrs.flag("enabled", true);
    }
    static QWidget *make(control_state &c, const uir::control &, QWidget *canvas, QSize)
    {
        c.qtimer = new QTimer(canvas);
        c.qtimer->setSingleShot(true);
        // A coarse timer may fire up to 5 % early; a reply time-out must never tick
        // before its interval has run out.
        c.qtimer->setTimerType(Qt::PreciseTimer);
        control_state *cp = &c;
        QObject::connect(c.qtimer, &QTimer::timeout, [cp]() {
            // A message box is waiting: the tick comes once it is closed.
            if (modal_depth() > 0) {
                cp->qtimer->start(20);
                return;
            }
            cp->due = timer_clock() + cp->interval;
            timer_schedule(*cp);
            timer_tick(*cp);
        });
        return nullptr;
    }
    static void release(control_state &c)
    {
        if (c.qtimer) {
            c.qtimer->stop();
            QObject::disconnect(c.qtimer, nullptr, nullptr, nullptr);
        }
    }
};

struct graph_kind : kind_defaults {
    static void read(control_state &c, const uir::control &src)
    {
        const uir::attributes &a = src.attrs;
        c.graph = std::make_unique<graph_model>();
        graph_model &g = *c.graph;
        g.xmin = a.number("xmin", 0);
        g.xmax = a.number("xmax", 10);
        g.ymin = a.number("ymin", 0);
        g.ymax = a.number("ymax", 10);
        g.xlog = a.flag("xlog");
        g.xlabel = a.text("xlabel");
        g.ylabel = a.text("ylabel");
        g.xdivisions = a.integer("xdivisions", 10);
        g.ydivisions = a.integer("ydivisions", 10);
        g.plot_color = a.integer("plot_color", 0x101010);
        g.grid_color = a.integer("grid_color", 0x505050);
        for (const auto &e : src.entries) {
            const int n = e.number;
            if (e.keyword == "cursor")
                g.cursors[n] = {e.attrs.number("x", g.xmin), e.attrs.number("y", g.ymin), e.attrs.integer("color", VAL_WHITE)};
            else if (e.keyword == "annotation")
                g.annotations[n] = {e.attrs.number("x", g.xmin), e.attrs.number("y", g.ymin), e.attrs.text("text"),
                                    e.attrs.integer("color", VAL_WHITE)};
        }
    }
    static QWidget *make(control_state &c, const uir::control &, QWidget *canvas, QSize)
    {
        return new graph_widget(*c.graph, canvas);
    }
    static void sync(control_state &c) { c.widget->update(); }
};

// One row per kind, in the order of `kind`.
struct kind_row {
    kind k;
    const char *name;          // as the resource file writes it
    QSize size;                // when the resource gives none
    QSize vertical_size;       // the same, for a vertical one
    bool label_above;          // or none, when the control shows its label itself
    void (*read)(control_state &, const uir::control &);
    QWidget *(*make)(control_state &, const uir::control &, QWidget *canvas, QSize size);
    void (*sync)(control_state &);
    void (*connect)(control_state &);
    void (*release)(control_state &);
};

template <typename Kind>
constexpr kind_row row(kind k, const char *name, QSize size, bool label_above, QSize vertical_size = {})
{
    return {k, name, size, vertical_size.isEmpty() ? size : vertical_size, label_above,
            &Kind::read, &Kind::make, &Kind::sync, &Kind::connect, &Kind::release};
}

constexpr kind_row kind_rows[] = {
    row<numeric_kind>(kind::numeric, "numeric", {80, 22}, true),
    row<ring_kind>(kind::ring, "ring", {110, 22}, true),
    row<listbox_kind>(kind::listbox, "listbox", {150, 100}, true),
    row<slider_kind>(kind::slider, "slider", {150, 24}, true, {28, 150}),
    row<toggle_kind>(kind::toggle, "toggle", {60, 22}, false),
    row<command_kind>(kind::command, "command", {90, 24}, false),
    row<led_kind>(kind::led, "led", {16, 16}, false),
    row<string_kind>(kind::string, "string", {150, 22}, true),
    row<textmsg_kind>(kind::textmsg, "textmsg", {120, 18}, false),
    row<textbox_kind>(kind::textbox, "textbox", {200, 60}, true),
    row<decoration_kind>(kind::decoration, "decoration", {100, 100}, false),
    row<picture_kind>(kind::picture, "picture", {32, 32}, true),
    row<picturebutton_kind>(kind::picturebutton, "picturebutton", {36, 36}, true),
    row<table_kind>(kind::table, "table", {200, 150}, true),
    row<tree_kind>(kind::tree, "tree", {200, 300}, true),
    row<timer_kind>(kind::timer, "timer", {0, 0}, false),
    row<graph_kind>(kind::graph, "graph", {400, 250}, true),
};

constexpr bool rows_in_kind_order()
{
    for (std::size_t i = 0; i < std::size(kind_rows); ++i)
        if (kind_rows[i].k != static_cast<kind>(i))
            return false;
    return std::size(kind_rows) == static_cast<std::size_t>(kind::graph) + 1;
}
static_assert(rows_in_kind_order(), "one row per kind, in the order of the enum");

const kind_row &row_of(kind k) { return kind_rows[static_cast<std::size_t>(k)]; }

const kind_row &row_named(const std::string &name)
{
    for (const kind_row &r : kind_rows)
        if (name == r.name)
            return r;
    throw std::out_of_range("no control kind " + name);
}

}  // namespace

// ---- what every kind shares ----

std::unique_ptr<control_state> make_control(const uir::control &src, panel_state &p)
{
    auto c = std::make_unique<control_state>();
    const uir::attributes &a = src.attrs;
    const kind_row &r = row_named(src.kind);
    c->id = src.id;
    c->k = r.k;
    c->name = src.name;
    c->panel = &p;
    c->label = a.text("label");
    c->dimmed = a.flag("dimmed");
    c->visible = a.flag("visible", true);
    c->callback_name = a.text("callback");
    r.read(*c, src);
    return c;
}

QWidget *make_widget(control_state &c, const uir::control &src, QWidget *canvas)
{
    const uir::attributes &a = src.attrs;
    const kind_row &r = row_of(c.k);
    const QSize fallback = a.flag("vertical") ? r.vertical_size : r.size;
    const int width = a.integer("width", fallback.width()), height = a.integer("height", fallback.height());
    QWidget *w = r.make(c, src, canvas, QSize(width, height));
    if (!w)
        return nullptr;
    w->setGeometry(a.integer("left"), a.integer("top"), width, height);
    apply_colours(w, a);
    if (a.has("tip"))
        w->setToolTip(qs(a.text("tip")));
    if (r.label_above && !c.label.empty()) {
        c.label_widget = new QLabel(qs(c.label), canvas);
        c.label_widget->setGeometry(a.integer("left"), a.integer("top") - 17, std::max(width, 60), 16);
        if (a.has("text_color")) {
            QPalette pal = c.label_widget->palette();
            pal.setColor(QPalette::WindowText, colour_of(a.integer("text_color")));
            c.label_widget->setPalette(pal);
        }
    }
    return w;
}

void connect_user_signals(control_state &c) { row_of(c.k).connect(c); }

void release_widget(control_state &c) { row_of(c.k).release(c); }

void sync_visibility(control_state &c)
{
    if (c.widget) {
        c.widget->setVisible(c.visible);
        c.widget->setEnabled(!c.dimmed);
    }
    if (c.label_widget) {
        c.label_widget->setVisible(c.visible);
        c.label_widget->setEnabled(!c.dimmed);
    }
}

void sync_widget(control_state &c)
{
    if (!c.widget)
        return;
    QSignalBlocker block(c.widget);
    row_of(c.k).sync(c);
    if (c.label_widget)
        c.label_widget->setText(qs(c.label));
    sync_visibility(c);
}

}  // namespace vx46r::ui
