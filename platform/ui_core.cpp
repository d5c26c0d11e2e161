// Panels from the resource file: loading, widgets, the binding of callbacks by name,
// the one path of user actions and the events they raise.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <chrono>
#include <cmath>
#include <iostream>

#include "ui_graph.h"
#include "ui_internal.h"
#include "uir_parse.h"

namespace vx46r::ui {

namespace {

struct runtime {
    std::map<int, std::unique_ptr<panel_state>> panels;
    int next_handle = 1;
    std::map<std::string, callback_entry> registry;
    std::string last_error;
    // Parsed files, reused while the file is unchanged (three panels, one reading).
    struct cached { qint64 stamp = 0; std::shared_ptr<uir::document> doc; };
    std::map<std::string, cached> documents;
};

runtime &rt()
{
    static runtime r;
    return r;
}

QColor rgb(int c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// Text of a dimmed control: plainly greyer than live text, and still readable on
// the panel and in the lists (about 4:1 on the window colour).
const QColor Dimmed_Text_Colour(0x76, 0x76, 0x76);

QString qs(const std::string &s) { return QString::fromStdString(s); }

// A number as its box or cell shows it, at the control's precision.
QString shown_text(const control_state &c, double v)
{
    return QLocale::c().toString(v, 'f', std::clamp(c.precision, 0, 15));
}

// The number that text reads: a typed value is taken at the precision shown.
double shown_number(const control_state &c, double v) { return QLocale::c().toDouble(shown_text(c, v)); }

// The close box asks the panel's callback; the panel stays until the program removes it.
class panel_window : public QWidget {
public:
    explicit panel_window(panel_state &p) : panel_(p) {}

protected:
    void closeEvent(QCloseEvent *e) override
    {
        e->ignore();
        if (panel_takes_input(panel_))
            dispatch_panel(panel_, EVENT_CLOSE);
    }

private:
    panel_state &panel_;
};

class led_widget : public QWidget {
public:
    led_widget(const control_state &c, int on_color, int off_color, QWidget *parent)
        : QWidget(parent), c_(c), on_(rgb(on_color)), off_(rgb(off_color))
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
    numeric_box(const control_state &c, QWidget *parent) : QDoubleSpinBox(parent), c_(c) {}

    QString textFromValue(double v) const override
    {
        QString s = shown_text(c_, v);
        if (c_.show_plus && v > 0)
            s.prepend('+');
        return s;
    }
    double valueFromText(const QString &text) const override
    {
        return shown_number(c_, QLocale::c().toDouble(number_text(text)));
    }
    QValidator::State validate(QString &text, int &) const override
    {
        const QString t = number_text(text);
        if (t.isEmpty() || t == "-" || t == "." || t == "-.")
            return QValidator::Intermediate;
        bool ok = false;
        const double v = QLocale::c().toDouble(t, &ok);
        if (!ok && (t.endsWith('e') || t.endsWith('E') || t.endsWith("e-") || t.endsWith("E-")))
            return QValidator::Intermediate;
        if (!ok)
            return QValidator::Invalid;
        // A number beyond the control's range may still be on its way to one inside it;
        // entered as it stands, it is not reported and the control shows its value again.
        return v < minimum() || v > maximum() ? QValidator::Intermediate : QValidator::Acceptable;
    }

private:
    // The number without unit or a leading "+"; the minus sign the panels print
    // (U+2212) is a minus, also typed on its own before the digits.
    QString number_text(const QString &text) const
    {
        QString t = text;
        t.remove(prefix()).remove(suffix());
        t = t.trimmed();
        t.replace(QChar(0x2212), '-');
        if (t.startsWith('+'))
            t.remove(0, 1);
        return t;
    }

    const control_state &c_;
};

kind kind_of(const std::string &k)
{
    static const std::map<std::string, kind> kinds = {
        {"numeric", kind::numeric}, {"ring", kind::ring}, {"listbox", kind::listbox},
        {"slider", kind::slider}, {"toggle", kind::toggle}, {"command", kind::command},
        {"led", kind::led}, {"string", kind::string}, {"textmsg", kind::textmsg},
        {"textbox", kind::textbox}, {"decoration", kind::decoration}, {"picture", kind::picture},
        {"picturebutton", kind::picturebutton}, {"table", kind::table}, {"tree", kind::tree},
        {"timer", kind::timer}, {"graph", kind::graph}};
    return kinds.at(k);
}

QSize default_size(kind k, bool vertical)
{
    switch (k) {
    case kind::numeric: return {80, 22};
    case kind::ring: return {110, 22};
    case kind::listbox: return {150, 100};
    case kind::slider: return vertical ? QSize(28, 150) : QSize(150, 24);
    case kind::toggle: return {60, 22};
    case kind::command: return {90, 24};
    case kind::led: return {16, 16};
    case kind::string: return {150, 22};
    case kind::textmsg: return {120, 18};
    case kind::textbox: return {200, 60};
    case kind::decoration: return {100, 100};
    case kind::picture: return {32, 32};
    case kind::picturebutton: return {36, 36};
    case kind::table: return {200, 150};
    case kind::tree: return {200, 300};
    case kind::timer: return {0, 0};
    case kind::graph: return {400, 250};
    }
    return {60, 22};
}

// Where the label stands: above, or nowhere when the control shows it itself.
bool has_label_above(kind k)
{
    return k != kind::toggle && k != kind::command && k != kind::textmsg && k != kind::timer &&
           k != kind::decoration && k != kind::led;
}

void apply_colours(QWidget *w, const uir::attributes &a)
{
    if (!a.has("color") && !a.has("text_color"))
        return;
    QPalette pal = w->palette();
    if (a.has("color")) {
        QColor c = rgb(a.integer("color"));
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
            pal.setColor(role, c);
        w->setAutoFillBackground(true);
    }
    if (a.has("text_color")) {
        QColor c = rgb(a.integer("text_color"));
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
    const QColor face = rgb(colour);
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

void show_image(control_state &c)
{
    QPixmap pm = load_image(c.image);
    if (c.k == kind::picture) {
        auto *l = static_cast<QLabel *>(c.widget);
        l->setPixmap(pm.isNull() ? QPixmap() : pm.scaled(l->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else if (c.k == kind::picturebutton) {
        auto *b = static_cast<QToolButton *>(c.widget);
        b->setIcon(QIcon(pm));
        b->setIconSize(b->size() - QSize(6, 6));
    }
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

void connect_user_signals(control_state &c)
{
    control_state *cp = &c;
    switch (c.k) {
    case kind::numeric: {
        auto *w = static_cast<numeric_box *>(c.widget);
        QObject::connect(w, qOverload<double>(&QDoubleSpinBox::valueChanged),
                         [cp](double v) { user_set_number(*cp, v); });
        break;
    }
    case kind::ring:
        QObject::connect(static_cast<QComboBox *>(c.widget), qOverload<int>(&QComboBox::activated),
                         [cp](int i) { user_choose_index(*cp, i); });
        break;
    case kind::listbox:
        QObject::connect(static_cast<QListWidget *>(c.widget), &QListWidget::currentRowChanged,
                         [cp](int i) { if (i >= 0) user_choose_index(*cp, i); });
        break;
    case kind::slider: {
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
        break;
    }
    case kind::toggle:
        QObject::connect(static_cast<QPushButton *>(c.widget), &QPushButton::clicked,
                         [cp](bool checked) { user_set_on(*cp, checked ? 1 : 0); });
        break;
    case kind::command:
        QObject::connect(static_cast<QPushButton *>(c.widget), &QPushButton::clicked,
                         [cp]() { user_commit(*cp); });
        break;
    case kind::picturebutton:
        QObject::connect(static_cast<QToolButton *>(c.widget), &QToolButton::clicked, [cp]() {
            if (cp->toggle_button)
                user_set_on(*cp, cp->on ? 0 : 1);
            else
                user_commit(*cp);
        });
        break;
    case kind::string: {
        auto *e = static_cast<QLineEdit *>(c.widget);
        QObject::connect(e, &QLineEdit::editingFinished, [cp, e]() {
            if (!e->isModified())
                return;
            e->setModified(false);
            user_set_text(*cp, e->text().toStdString());
        });
        break;
    }
    case kind::table: {
        auto *t = static_cast<QTableWidget *>(c.widget);
        QObject::connect(t, &QTableWidget::cellChanged, [cp, t](int row, int column) {
            bool ok = false;
            double v = QLocale::c().toDouble(t->item(row, column)->text().trimmed(), &ok);
            if (!ok) {
                sync_widget(*cp);  // not a number: the cell keeps its value
                return;
            }
            user_edit_cell(*cp, row, column, v);
        });
        break;
    }
    case kind::tree: {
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
        break;
    }
    default:
        break;
    }
}

QWidget *make_widget(control_state &c, const uir::control &src, QWidget *canvas)
{
    const uir::attributes &a = src.attrs;
    QWidget *w = nullptr;
    switch (c.k) {
    case kind::numeric: {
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
        w = b;
        break;
    }
    case kind::ring: w = new QComboBox(canvas); break;
    case kind::listbox: w = new QListWidget(canvas); break;
    case kind::slider: {
        w = new QWidget(canvas);
        bool vertical = a.flag("vertical");
        auto *s = new QSlider(vertical ? Qt::Vertical : Qt::Horizontal, w);
        s->setRange(0, std::max(0, static_cast<int>(c.items.size()) - 1));
        s->setPageStep(std::max(1, static_cast<int>(c.items.size()) / 10));
        s->setObjectName("slider");
        if (a.flag("show_value")) {
            auto *v = new QLabel(w);
            v->setObjectName("value");
            v->setAlignment(Qt::AlignCenter);
        }
        break;
    }
    case kind::toggle: {
        auto *b = new QPushButton(canvas);
        b->setCheckable(true);
        w = b;
        break;
    }
    case kind::command: w = new QPushButton(qs(c.label), canvas); break;
    case kind::led:
        w = new led_widget(c, a.integer("on_color", 0x00FF00), a.integer("off_color", 0x404040), canvas);
        break;
    case kind::string: {
        auto *e = new QLineEdit(canvas);
        if (a.has("max_length"))
            e->setMaxLength(a.integer("max_length"));
        w = e;
        break;
    }
    case kind::textmsg: {
        auto *l = new QLabel(canvas);
        std::string align = a.text("align", "left");
        l->setAlignment((align == "center" ? Qt::AlignHCenter : align == "right" ? Qt::AlignRight : Qt::AlignLeft) |
                        Qt::AlignVCenter);
        if (a.has("font_size")) {
            QFont f = l->font();
            f.setPointSize(a.integer("font_size"));
            l->setFont(f);
        }
        w = l;
        break;
    }
    case kind::textbox: {
        auto *t = new QPlainTextEdit(canvas);
        t->setReadOnly(true);
        w = t;
        break;
    }
    case kind::decoration: {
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
            pal.setColor(QPalette::WindowText, rgb(a.integer("frame_color")));
            f->setPalette(pal);
            f->setFrameShape(f->frameShape() == QFrame::StyledPanel ? QFrame::Box : f->frameShape());
            f->setFrameShadow(QFrame::Plain);
        }
        if (!c.label.empty()) {
            auto *t = new QLabel(qs(c.label), f);
            t->move(6, 2);
        }
        w = f;
        break;
    }
    case kind::picture: {
        auto *l = new QLabel(canvas);
        l->setAlignment(Qt::AlignCenter);
        w = l;
        break;
    }
    case kind::picturebutton: {
        auto *b = new QToolButton(canvas);
        b->setCheckable(false);
        w = b;
        break;
    }
    case kind::table: {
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
        w = t;
        break;
    }
    case kind::tree: {
        auto *t = new QTreeWidget(canvas);
        t->setHeaderHidden(true);
        t->setRootIsDecorated(false);
        t->setSelectionMode(QAbstractItemView::NoSelection);
        t->setUniformRowHeights(true);
        for (size_t i = 0; i < c.tree.size(); ++i)
            t->addTopLevelItem(new QTreeWidgetItem);
        w = t;
        break;
    }
    case kind::timer: {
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
    case kind::graph: w = new graph_widget(*c.graph, canvas); break;
    }
    QSize size = default_size(c.k, a.flag("vertical"));
    int width = a.integer("width", size.width()), height = a.integer("height", size.height());
    w->setGeometry(a.integer("left"), a.integer("top"), width, height);
    if (c.k == kind::slider) {
        auto *s = w->findChild<QSlider *>();
        auto *v = w->findChild<QLabel *>("value");
        bool vertical = s->orientation() == Qt::Vertical;
        if (v && !vertical) {
            s->setGeometry(0, 0, width - 60, height);
            v->setGeometry(width - 58, 0, 58, height);
        } else if (v) {
            s->setGeometry(0, 0, width, height - 18);
            v->setGeometry(0, height - 18, width, 18);
        } else {
            s->setGeometry(0, 0, width, height);
        }
    }
    apply_colours(w, a);
    if (a.has("tip"))
        w->setToolTip(qs(a.text("tip")));
    if (has_label_above(c.k) && !c.label.empty()) {
        c.label_widget = new QLabel(qs(c.label), canvas);
        c.label_widget->setGeometry(a.integer("left"), a.integer("top") - 17, std::max(width, 60), 16);
        if (a.has("text_color")) {
            QPalette pal = c.label_widget->palette();
            pal.setColor(QPalette::WindowText, rgb(a.integer("text_color")));
            c.label_widget->setPalette(pal);
        }
    }
    return w;
}

std::unique_ptr<control_state> make_control(const uir::control &src, panel_state &p)
{
    auto c = std::make_unique<control_state>();
    const uir::attributes &a = src.attrs;
    c->id = src.id;
    c->k = kind_of(src.kind);
    c->name = src.name;
    c->panel = &p;
    c->label = a.text("label");
    c->dimmed = a.flag("dimmed");
    c->visible = a.flag("visible", true);
    c->callback_name = a.text("callback");
    switch (c->k) {
    case kind::numeric:
        c->min = a.number("min", -1e9);
        c->max = a.number("max", 1e9);
        c->incr = a.number("incr", 1);
        c->precision = a.integer("precision", 2);
        c->show_plus = a.flag("show_plus");
        c->indicator = a.flag("indicator");
        c->unit = a.text("unit");
        c->number = a.number("value", std::clamp(0.0, c->min, c->max));
        break;
    case kind::ring:
    case kind::listbox:
    case kind::slider:
        for (const auto &e : src.entries) {
            if (e.keyword != "item")
                continue;
            double fallback = static_cast<double>(c->items.size());
            c->items.push_back({e.argument, e.attrs.number("value", fallback)});
        }
        c->index = c->items.empty() ? -1 : std::clamp(a.integer("index", 0), 0, static_cast<int>(c->items.size()) - 1);
        c->number = c->index >= 0 ? c->items[c->index].value : 0;
        break;
    case kind::toggle:
    case kind::led:
    case kind::picturebutton:
        c->on = a.integer("value") ? 1 : 0;
        c->on_color = a.has("on_color") ? a.integer("on_color") : -1;
        c->off_color = a.has("off_color") ? a.integer("off_color") : -1;
        c->on_text = a.text("on_text", c->label);
        c->off_text = a.text("off_text", c->label);
        c->image = a.text("image");
        c->toggle_button = a.flag("toggle", true);
        break;
    case kind::string:
    case kind::textbox:
        c->text = a.text("value");
        break;
    case kind::textmsg:
        c->text = a.text("value", c->label);
        break;
    case kind::picture:
        c->image = a.text("image");
        break;
    case kind::table: {
        int rows = std::max(0, a.integer("rows", 1)), columns = std::max(1, a.integer("columns", 1));
        c->cells.assign(rows, std::vector<double>(columns, 0.0));
        c->precision = a.integer("precision", 6);
        c->min = a.number("min", -1e300);
        c->max = a.number("max", 1e300);
        break;
    }
    case kind::tree:
        for (const auto &e : src.entries)
            if (e.keyword == "item")
                c->tree.push_back({e.argument, e.attrs.integer("value", static_cast<int>(c->tree.size())), false,
                                   e.attrs.flag("dimmed")});
        c->active = c->tree.empty() ? -1 : std::clamp(a.integer("index", 0), -1, static_cast<int>(c->tree.size()) - 1);
        break;
    case kind::timer:
        c->interval = a.number("interval", 1.0);
        c->enabled = a.flag("enabled", true);
        break;
    case kind::graph: {
        c->graph = std::make_unique<graph_model>();
        graph_model &g = *c->graph;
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
            int n = std::atoi(e.argument.c_str());
            if (e.keyword == "cursor")
                g.cursors[n] = {e.attrs.number("x", g.xmin), e.attrs.number("y", g.ymin), e.attrs.integer("color", VAL_WHITE)};
            else if (e.keyword == "annotation")
                g.annotations[n] = {e.attrs.number("x", g.xmin), e.attrs.number("y", g.ymin), e.attrs.text("text"),
                                    e.attrs.integer("color", VAL_WHITE)};
        }
        break;
    }
    default:
        break;
    }
    return c;
}

std::shared_ptr<uir::document> read_document(const std::string &path)
{
    QFileInfo fi(qs(path));
    if (!fi.exists())
        throw uir::parse_error(path + ": no such file");
    qint64 stamp = fi.lastModified().toMSecsSinceEpoch() ^ fi.size();
    auto &cache = rt().documents[path];
    if (!cache.doc || cache.stamp != stamp) {
        cache.doc = std::make_shared<uir::document>(uir::parse_file(path));
        cache.stamp = stamp;
    }
    return cache.doc;
}

int fail_load(int status, const std::string &what)
{
    set_last_error(what);
    std::cerr << "LoadPanel: " << what << std::endl;
    return status;
}

void centre(panel_state &p, bool vertical, bool horizontal)
{
    QRect screen(0, 0, seam().screen_width, seam().screen_height);
    if (!seam().active && QGuiApplication::primaryScreen())
        screen = QGuiApplication::primaryScreen()->availableGeometry();
    QSize size = p.window->frameSize().isValid() && p.window->isVisible() ? p.window->frameSize() : p.window->size();
    if (vertical)
        p.top = screen.top() + std::max(0, (screen.height() - size.height()) / 2);
    if (horizontal)
        p.left = screen.left() + std::max(0, (screen.width() - size.width()) / 2);
    p.window->move(p.left, p.top);
}

}  // namespace

// ---- registry ----

void add_callbacks(const callback_entry *entries, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        rt().registry[entries[i].name] = entries[i];
}

void add_control_callback(const char *name, CtrlCallbackPtr fn) { rt().registry[name] = {name, fn, nullptr, nullptr}; }
void add_panel_callback(const char *name, PanelCallbackPtr fn) { rt().registry[name] = {name, nullptr, fn, nullptr}; }
void add_menu_callback(const char *name, MenuCallbackPtr fn) { rt().registry[name] = {name, nullptr, nullptr, fn}; }
void clear_registry() { rt().registry.clear(); }

// ---- runtime ----

void ensure_application()
{
    if (QApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "VX46R";
    static char *argv[] = {name, nullptr};
    auto *app = new QApplication(argc, argv);
    app->setQuitOnLastWindowClosed(false);
    QPalette pal = QApplication::palette();
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, Dimmed_Text_Colour);
    QApplication::setPalette(pal);
}

double relative_luminance(const QColor &c)
{
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contrast_ratio(const QColor &a, const QColor &b)
{
    const double la = relative_luminance(a), lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

panel_state *find_panel(int handle)
{
    auto it = rt().panels.find(handle);
    return it == rt().panels.end() ? nullptr : it->second.get();
}

control_state *find_control(int panel, int control)
{
    panel_state *p = find_panel(panel);
    if (!p)
        return nullptr;
    auto it = p->controls.find(control);
    return it == p->controls.end() ? nullptr : it->second.get();
}

std::string resolve_path(const std::string &path)
{
    QString p = qs(path);
    p.replace('\\', '/');
    if (QDir::isAbsolutePath(p))
        return p.toStdString();
    ensure_application();
    return QDir(QCoreApplication::applicationDirPath()).filePath(p).toStdString();
}

std::string last_error() { return rt().last_error; }
void set_last_error(const std::string &what) { rt().last_error = what; }

seam_state &seam()
{
    static seam_state s;
    return s;
}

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
    switch (c.k) {
    case kind::numeric: {
        auto *b = static_cast<numeric_box *>(c.widget);
        b->setSingleStep(c.incr);
        // setValue() clamps to the widget's range; the model keeps what the program wrote.
        b->setValue(c.number);
        break;
    }
    case kind::ring: {
        auto *b = static_cast<QComboBox *>(c.widget);
        bool same = b->count() == static_cast<int>(c.items.size());
        for (int i = 0; same && i < b->count(); ++i)
            same = b->itemText(i).toStdString() == c.items[i].label;
        if (!same) {
            b->clear();
            for (const auto &it : c.items)
                b->addItem(qs(it.label));
        }
        b->setCurrentIndex(c.index);
        break;
    }
    case kind::listbox: {
        auto *l = static_cast<QListWidget *>(c.widget);
        bool same = l->count() == static_cast<int>(c.items.size());
        for (int i = 0; same && i < l->count(); ++i)
            same = l->item(i)->text().toStdString() == c.items[i].label;
        if (!same) {
            l->clear();
            for (const auto &it : c.items)
                l->addItem(qs(it.label));
        }
        l->setCurrentRow(c.index);
        break;
    }
    case kind::slider: {
        auto *s = c.widget->findChild<QSlider *>();
        QSignalBlocker bs(s);
        s->setRange(0, std::max(0, static_cast<int>(c.items.size()) - 1));
        if (c.index >= 0)
            s->setValue(slider_index_of_widget_value(*s, c.index));
        if (auto *v = c.widget->findChild<QLabel *>("value"))
            v->setText(c.index >= 0 && c.index < static_cast<int>(c.items.size()) ? qs(c.items[c.index].label) : QString());
        break;
    }
    case kind::toggle: {
        auto *b = static_cast<QPushButton *>(c.widget);
        b->setChecked(c.on != 0);
        b->setText(qs(c.on ? c.on_text : c.off_text));
        show_toggle_colour(*b, c.on ? c.on_color : c.off_color);
        break;
    }
    case kind::command:
        static_cast<QPushButton *>(c.widget)->setText(qs(c.label));
        break;
    case kind::led:
        c.widget->update();
        break;
    case kind::string: {
        auto *e = static_cast<QLineEdit *>(c.widget);
        e->setText(qs(c.text));
        e->setModified(false);
        break;
    }
    case kind::textmsg:
        static_cast<QLabel *>(c.widget)->setText(qs(c.text));
        break;
    case kind::textbox:
        static_cast<QPlainTextEdit *>(c.widget)->setPlainText(qs(c.text));
        break;
    case kind::picture:
    case kind::picturebutton:
        show_image(c);
        if (c.k == kind::picturebutton)
            static_cast<QToolButton *>(c.widget)->setDown(c.toggle_button && c.on);
        break;
    case kind::table: {
        auto *t = static_cast<QTableWidget *>(c.widget);
        for (size_t r = 0; r < c.cells.size(); ++r)
            for (size_t col = 0; col < c.cells[r].size(); ++col)
                t->item(static_cast<int>(r), static_cast<int>(col))->setText(shown_text(c, c.cells[r][col]));
        break;
    }
    case kind::tree: {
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
        break;
    }
    case kind::graph:
        c.widget->update();
        break;
    default:
        break;
    }
    if (c.label_widget)
        c.label_widget->setText(qs(c.label));
    sync_visibility(c);
}

bool panel_takes_input(const panel_state &p)
{
    int top = top_popup();
    return top == 0 || top == p.handle;
}

// ---- dispatch ----

namespace {
void record(int panel, int control, int event, int d1, int d2, const std::string &cb)
{
    if (seam().active && seam().record_events)
        seam().events.push_back({panel, control, event, d1, d2, cb});
}
}  // namespace

void dispatch_control(control_state &c, int event, int data1, int data2)
{
    int handle = c.panel->handle;
    record(handle, c.id, event, data1, data2, c.callback_name);
    if (c.callback)
        c.callback(handle, c.id, event, nullptr, data1, data2);
}

void dispatch_panel(panel_state &p, int event)
{
    record(p.handle, 0, event, 0, 0, p.callback_name);
    if (p.callback)
        p.callback(p.handle, event, nullptr, 0, 0);
}

void dispatch_menu(panel_state &p, const menu_entry &item)
{
    record(p.handle, item.id, EVENT_COMMIT, 0, 0, item.name);
    if (item.callback)
        item.callback(p.menubar_id, item.id, nullptr, p.handle);
}

void user_commit(control_state &c) { dispatch_control(c, EVENT_COMMIT, 0, 0); }

namespace {
// What a user typed, taken at the precision shown, so that the value stored and sent
// is the one the box reads; a text left as it was is no entry, and a value the
// program wrote stays as it was written.
bool takes_typed(control_state &c, double &held, double typed)
{
    typed = shown_number(c, typed);
    if (shown_text(c, typed) == shown_text(c, held)) {
        sync_widget(c);
        return false;
    }
    held = typed;
    return true;
}
}  // namespace

void user_set_number(control_state &c, double v)
{
    // As the widget does: a value beyond the control's range is not reported, and the
    // control shows the value it had.
    if (!(v >= c.min && v <= c.max)) {
        sync_widget(c);
        return;
    }
    if (!takes_typed(c, c.number, v))
        return;
    sync_widget(c);
    dispatch_control(c, EVENT_COMMIT, 0, 0);
}

void user_set_text(control_state &c, const std::string &t)
{
    c.text = t;
    sync_widget(c);
    dispatch_control(c, EVENT_COMMIT, 0, 0);
}

void user_set_on(control_state &c, int on)
{
    c.on = on ? 1 : 0;
    sync_widget(c);
    dispatch_control(c, EVENT_COMMIT, 0, 0);
}

void user_choose_index(control_state &c, int index)
{
    if (index < 0 || index >= static_cast<int>(c.items.size()))
        return;
    c.index = index;
    c.number = c.items[index].value;
    sync_widget(c);
    dispatch_control(c, EVENT_COMMIT, 0, 0);
}

void user_slider_positions(control_state &slider, const std::vector<int> &positions)
{
    // A callback may discard the panel mid-drag: look the slider up again each time.
    const int panel = slider.panel->handle, id = slider.id;
    for (int pos : positions) {
        control_state *c = find_control(panel, id);
        if (!c)
            return;
        if (pos < 0 || pos >= static_cast<int>(c->items.size()))
            continue;
        c->index = pos;
        c->number = c->items[pos].value;
        sync_widget(*c);
        dispatch_control(*c, EVENT_VAL_CHANGED, 0, 0);
    }
    if (control_state *c = find_control(panel, id))
        dispatch_control(*c, EVENT_COMMIT, 0, 0);
}

void user_choose_tree_item(control_state &c, int item)
{
    if (item < 0 || item >= static_cast<int>(c.tree.size()))
        return;
    c.active = item;
    sync_widget(c);
    dispatch_control(c, EVENT_COMMIT, 0, item);
}

void user_edit_cell(control_state &c, int row, int column, double v)
{
    if (row < 0 || row >= static_cast<int>(c.cells.size()) || column < 0 ||
        column >= static_cast<int>(c.cells[row].size()))
        return;
    if (!takes_typed(c, c.cells[row][column], v))
        return;
    sync_widget(c);
    dispatch_control(c, EVENT_COMMIT, row + 1, column + 1);
}

void timer_tick(control_state &c)
{
    if (c.enabled)
        dispatch_control(c, EVENT_TIMER_TICK, 0, 0);
}

double timer_clock()
{
    if (seam().active)
        return seam().now;
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void timer_schedule(control_state &c)
{
    if (!c.qtimer)
        return;
    c.qtimer->stop();
    // Under the test seam time is virtual: ticks come from advancing it.
    if (!c.enabled || seam().active)
        return;
    double wait = std::max(0.0, c.due - timer_clock());
    c.qtimer->start(static_cast<int>(std::lround(wait * 1000)));
}

void timer_restart(control_state &c)
{
    c.due = timer_clock() + c.interval;
    timer_schedule(c);
}

void timer_set_enabled(control_state &c, bool on)
{
    // Enabled again after its due time passed: the next tick is one interval away.
    if (on && !c.enabled && c.due <= timer_clock())
        c.due = timer_clock() + c.interval;
    c.enabled = on;
    timer_schedule(c);
}

void timer_stop(control_state &c)
{
    if (c.qtimer)
        c.qtimer->stop();
}

// ---- panels ----

namespace {
std::vector<int> &popup_stack()
{
    static std::vector<int> s;
    return s;
}
}  // namespace

int top_popup() { return popup_stack().empty() ? 0 : popup_stack().back(); }

void push_popup(int handle)
{
    auto &s = popup_stack();
    s.erase(std::remove(s.begin(), s.end(), handle), s.end());
    s.push_back(handle);
}

int pop_popup(bool all)
{
    auto &s = popup_stack();
    if (s.empty())
        return 0;
    int h = s.back();
    if (all)
        s.clear();
    else
        s.pop_back();
    return h;
}

void forget_popup(int handle)
{
    auto &s = popup_stack();
    s.erase(std::remove(s.begin(), s.end(), handle), s.end());
}

std::vector<int> popups() { return popup_stack(); }

int load_panel(const std::string &file, int resource)
{
    ensure_application();
    const std::string path = resolve_path(file);
    std::shared_ptr<uir::document> doc;
    try {
        doc = read_document(path);
    } catch (const uir::parse_error &e) {
        return fail_load(-1, e.what());
    }
    const uir::panel *src = doc->find_panel(resource);
    if (!src)
        return fail_load(-2, path + ": no panel with resource " + std::to_string(resource));

    // Bind every callback first: a name the program lacks fails the whole load.
    auto lookup = [&](const std::string &name, const std::string &where) -> const callback_entry * {
        auto it = rt().registry.find(name);
        if (it == rt().registry.end()) {
            fail_load(-3, path + ": unknown callback " + name + " (" + where + ")");
            return nullptr;
        }
        return &it->second;
    };
    auto p = std::make_unique<panel_state>();
    p->resource = resource;
    p->name = src->name;
    p->file = path;
    p->callback_name = src->attrs.text("callback");
    if (!p->callback_name.empty()) {
        const callback_entry *e = lookup(p->callback_name, "panel " + src->name);
        if (!e)
            return -3;
        if (!e->panel)
            return fail_load(-3, path + ": " + p->callback_name + " is no panel callback (panel " + src->name + ")");
        p->callback = e->panel;
    }
    std::vector<CtrlCallbackPtr> control_callbacks;
    for (const auto &c : src->controls) {
        std::string cb = c.attrs.text("callback");
        CtrlCallbackPtr fn = nullptr;
        if (!cb.empty()) {
            std::string where = "panel " + src->name + ", control " + c.name;
            const callback_entry *e = lookup(cb, where);
            if (!e)
                return -3;
            if (!e->control)
                return fail_load(-3, path + ": " + cb + " is no control callback (" + where + ")");
            fn = e->control;
        }
        control_callbacks.push_back(fn);
    }
    if (src->menubar)
        for (const auto &m : src->menubar->menus)
            for (const auto &it : m.items) {
                if (it.separator || it.callback.empty())
                    continue;
                std::string where = "panel " + src->name + ", menu item " + it.name;
                const callback_entry *e = lookup(it.callback, where);
                if (!e)
                    return -3;
                if (!e->menu)
                    return fail_load(-3, path + ": " + it.callback + " is no menu callback (" + where + ")");
            }

    p->handle = rt().next_handle++;
    panel_state &ps = *p;
    auto *window = new panel_window(ps);
    ps.window = window;
    window->setWindowTitle(qs(src->attrs.text("title", src->name)));
    if (src->attrs.has("color")) {
        QPalette pal = window->palette();
        pal.setColor(QPalette::Window, rgb(src->attrs.integer("color")));
        window->setPalette(pal);
        window->setAutoFillBackground(true);
    }
    int menu_height = 0;
    if (src->menubar) {
        ps.menubar = new QMenuBar(window);
        ps.menubar_id = src->menubar->id;
        ps.menubar_name = src->menubar->name;
        for (const auto &m : src->menubar->menus) {
            QMenu *menu = ps.menubar->addMenu(qs(m.label));
            for (const auto &it : m.items) {
                if (it.separator) {
                    menu->addSeparator();
                    continue;
                }
                menu_entry me;
                me.id = it.id;
                me.name = it.name;
                me.callback = it.callback.empty() ? nullptr : rt().registry.at(it.callback).menu;
                me.action = menu->addAction(qs(it.label));
                me.action->setEnabled(!it.dimmed);
                ps.menu_items.push_back(me);
            }
        }
        for (size_t i = 0; i < ps.menu_items.size(); ++i) {
            panel_state *pp = &ps;
            QObject::connect(ps.menu_items[i].action, &QAction::triggered, [pp, i]() {
                if (panel_takes_input(*pp))
                    dispatch_menu(*pp, pp->menu_items[i]);
            });
        }
        menu_height = ps.menubar->sizeHint().height();
    }
    ps.width = src->attrs.integer("width");
    ps.height = src->attrs.integer("height");
    ps.canvas = new QWidget(window);
    ps.canvas->setGeometry(0, menu_height, ps.width, ps.height);
    if (ps.menubar)
        ps.menubar->setGeometry(0, 0, ps.width, menu_height);
    window->setFixedSize(ps.width, ps.height + menu_height);

    for (size_t i = 0; i < src->controls.size(); ++i) {
        const uir::control &sc = src->controls[i];
        auto c = make_control(sc, ps);
        c->callback = control_callbacks[i];
        c->widget = make_widget(*c, sc, ps.canvas);
        control_state &cs = *c;
        ps.controls[cs.id] = std::move(c);
        if (cs.widget) {
            sync_widget(cs);
            connect_user_signals(cs);
        }
        if (cs.k == kind::timer)
            timer_restart(cs);
    }
    const int auto_centre = VAL_AUTO_CENTER;
    int top = src->attrs.integer("top", auto_centre), left = src->attrs.integer("left", auto_centre);
    ps.top = top;
    ps.left = left;
    centre(ps, top == auto_centre, left == auto_centre);
    int handle = ps.handle;
    rt().panels[handle] = std::move(p);
    return handle;
}

int discard_panel(int handle)
{
    auto it = rt().panels.find(handle);
    if (it == rt().panels.end())
        return -1;
    panel_state &p = *it->second;
    forget_popup(handle);
    for (auto &[id, c] : p.controls) {
        (void)id;
        if (c->widget)
            QObject::disconnect(c->widget, nullptr, nullptr, nullptr);
        if (c->widget && c->k == kind::slider)
            QObject::disconnect(c->widget->findChild<QSlider *>(), nullptr, nullptr, nullptr);
        if (c->qtimer) {
            c->qtimer->stop();
            QObject::disconnect(c->qtimer, nullptr, nullptr, nullptr);
        }
    }
    for (auto &m : p.menu_items)
        QObject::disconnect(m.action, nullptr, nullptr, nullptr);
    p.window->hide();
    // The panel may be discarded from one of its own callbacks: the widgets go later,
    // and the model they draw from goes with them, not before.
    panel_state *model = it->second.release();
    rt().panels.erase(it);
    QObject::connect(model->window, &QObject::destroyed, [model]() { delete model; });
    model->window->deleteLater();
    return 0;
}

void discard_all_panels()
{
    std::vector<int> handles;
    for (const auto &[h, p] : rt().panels)
        handles.push_back(h);
    for (int h : handles)
        discard_panel(h);
    popup_stack().clear();
    if (QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::vector<int> panel_handles()
{
    std::vector<int> out;
    for (const auto &[h, p] : rt().panels)
        out.push_back(h);
    return out;
}

void place_panel(panel_state &p, int top, int left)
{
    if (top != VAL_AUTO_CENTER)
        p.top = top;
    if (left != VAL_AUTO_CENTER)
        p.left = left;
    centre(p, top == VAL_AUTO_CENTER, left == VAL_AUTO_CENTER);
}

void bring_to_front()
{
    seam().activations++;
    for (const auto &[h, p] : rt().panels) {
        (void)h;
        if (!p->shown)
            continue;
        p->window->setWindowState((p->window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        p->window->show();
        raise_window(p->window);
    }
}

void raise_window(QWidget *w)
{
    // The headless platform has no stacking order to change.
    if (QGuiApplication::platformName() == "offscreen")
        return;
    w->raise();
    w->activateWindow();
}

}  // namespace vx46r::ui
