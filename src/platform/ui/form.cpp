#include "platform/ui/form.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QScrollArea>
#include <QStyle>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QFocusEvent>
#include <QValidator>
#include <QScreen>
#include <QShowEvent>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <map>

namespace platform::ui {

namespace {
std::map<QString, FormFactory>& registry()
{
    static std::map<QString, FormFactory> r;
    return r;
}
FormHook& formHook()
{
    static FormHook h;
    return h;
}
std::function<QString(const QString&)>& captionResolver()
{
    static std::function<QString(const QString&)> c;
    return c;
}

// A widget that takes focus by Tab and is not a part of a composite widget above it (a spin
// box's editor, a cell editor). A tab widget hands its place to its tab bar.
bool isTabStop(const QWidget* w, const QWidget* root)
{
    if (!(w->focusPolicy() & Qt::TabFocus) || qobject_cast<const QTabWidget*>(w)) return false;
    for (const QWidget* a = w->parentWidget(); a && a != root; a = a->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(a) || qobject_cast<const QComboBox*>(a) ||
            (qobject_cast<const QAbstractScrollArea*>(a) && !qobject_cast<const QScrollArea*>(a)))
            return false;
    return true;
}

class Placeholder : public Form {
public:
    Placeholder(QWidget* parent, const QString& name) : Form(parent)
    {
        setObjectName(QStringLiteral("placeholder_") + name);
        const QString caption = formCaption(name);
        setWindowTitle(caption);
        setEscCloses(true);
        auto* l = new QVBoxLayout(this);
        auto* label = new QLabel(QStringLiteral("\"%1\" ekranı bu sürümde henüz kullanıma açılmadı.").arg(caption), this);
        label->setObjectName(QStringLiteral("placeholderText"));
        l->addWidget(label);
        l->addWidget(makeCloseButton());
    }
};
}  // namespace

Form::Form(QWidget* parent) : QDialog(parent) { setModal(true); }

int Form::openForm(const QString& name)
{
    int r = doForm(name, this);
    activate();
    return r;
}

QPushButton* Form::makeCloseButton(const QString& text)
{
    auto* b = new QPushButton(text, this);
    b->setObjectName(QStringLiteral("kapat"));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, &QDialog::reject);
    return b;
}

QPushButton* Form::addSaveRow(QBoxLayout* layout, std::function<void()> onSave, const QString& caption)
{
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto* save = new QPushButton(caption, this);
    save->setObjectName(caption.toLower());
    save->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(makeCloseButton());
    connect(save, &QPushButton::clicked, this, [onSave = std::move(onSave)] { onSave(); });
    return save;
}

void Form::openAsLargeAsItsPages()
{
    // A window is first sized to at most two thirds of the screen; a form that scrolls a page
    // takes what its pages ask for, up to the whole screen, and stands centred again.
    // Any form asked to open larger than the screen (a fixed size of its own) is kept to it.
    bool scrolls = false;
    for (const QScrollArea* a : findChildren<QScrollArea*>())
        if (a->objectName().endsWith(QStringLiteral("kaydirma"))) scrolls = true;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QSize frame = frameGeometry().size() - size();
    const QSize room = screen->availableGeometry().size() - frame;
    QSize want = size();
    if (scrolls) want = want.expandedTo(sizeHint());
    want = want.boundedTo(room).expandedTo(minimumSize());
    if (want == size()) return;
    resize(want);
    adjustPosition(parentWidget());
}

void Form::showEvent(QShowEvent* e)
{
    if (!shown_ && !e->spontaneous()) {
        shown_ = true;
        openAsLargeAsItsPages();
        fitGridColumns(this);
        orderTabsByReading(this);
        for (auto* tabs : findChildren<QTabWidget*>())
            connect(tabs, &QTabWidget::currentChanged, this, [this] { orderTabsByReading(this); });
        for (auto* stack : findChildren<QStackedWidget*>())
            connect(stack, &QStackedWidget::currentChanged, this, [this] { orderTabsByReading(this); });
    }
    QDialog::showEvent(e);
}

namespace {

// A box of its own in the reading order, one the user sees: what lies inside is read before
// what follows it (three parent blocks side by side are read block by block). A flat group box
// without a title is only a layout aid, invisible: its fields are read by lines with the rest.
bool isGroup(const QWidget* w)
{
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return !g->title().isEmpty() || !g->isFlat();
    return qobject_cast<const QTabWidget*>(w) || qobject_cast<const QStackedWidget*>(w);
}

struct Stop {
    QWidget* w;
    QRect r;
};

// Lines: a widget belongs to the line of the first widget when each one's height holds the
// other's centre (a tall grid beside a column of fields is a line of its own); lines top to
// bottom, each left to right.
void sortByLines(QList<Stop>& stops)
{
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.r.top() < b.r.top(); });
    QList<QList<Stop>> lines;
    const auto holds = [](const QRect& a, const QRect& b) { return b.center().y() >= a.top() && b.center().y() <= a.bottom(); };
    for (const Stop& s : stops) {
        if (!lines.isEmpty() && holds(lines.last().first().r, s.r) && holds(s.r, lines.last().first().r)) {
            lines.last().append(s);
            continue;
        }
        lines.append({s});
    }
    stops.clear();
    for (auto& line : lines) {
        std::stable_sort(line.begin(), line.end(), [](const Stop& a, const Stop& b) { return a.r.left() < b.r.left(); });
        stops += line;
    }
}

// Columns: widgets whose widths overlap stand in one column; columns left to right, each top
// to bottom.
void sortByColumns(QList<Stop>& stops)
{
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.r.left() < b.r.left(); });
    QList<QList<Stop>> columns;
    int right = 0;
    for (const Stop& s : stops) {
        if (!columns.isEmpty() && s.r.left() <= right) {
            columns.last().append(s);
            right = std::max(right, s.r.right());
            continue;
        }
        columns.append({s});
        right = s.r.right();
    }
    stops.clear();
    for (auto& column : columns) {
        std::stable_sort(column.begin(), column.end(), [](const Stop& a, const Stop& b) { return a.r.top() < b.r.top(); });
        stops += column;
    }
}

void readingOrder(QWidget* container, QWidget* root, const QList<QWidget*>& all, QList<QWidget*>& out)
{
    QList<Stop> units;
    QList<QWidget*> seen;
    for (QWidget* w : all) {
        if (w != container && !container->isAncestorOf(w)) continue;
        QWidget* unit = w;
        for (QWidget* a = w->parentWidget(); a && a != container; a = a->parentWidget())
            if (isGroup(a)) unit = a;
        if (unit == container || seen.contains(unit)) continue;
        seen << unit;
        units.append({unit, QRect(unit->mapTo(root, QPoint(0, 0)), unit->size())});
    }
    if (container->property(kReadByColumns).toString().trimmed().isEmpty()) sortByLines(units);
    else sortByColumns(units);
    for (const Stop& u : units) {
        if (all.contains(u.w)) out << u.w;
        if (isGroup(u.w)) readingOrder(u.w, root, all, out);
    }
}

}  // namespace

void orderTabsByReading(QWidget* root)
{
    QList<QWidget*> all;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (!w->isWindow() && w->isVisibleTo(root) && isTabStop(w, root)) all << w;
    QList<QWidget*> order;
    readingOrder(root, root, all, order);
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

namespace {

// Width still missing for the widest grid to show all its columns.
int missingGridWidth(QWidget* dialog, const QList<QTableView*>& views)
{
    int extra = 0;
    for (QTableView* v : views) {
        if (!v->isVisibleTo(dialog) || !v->model() || !v->property(kWideGrid).toString().isEmpty()) continue;
        int needed = v->horizontalHeader()->length() + 2 * v->frameWidth();
        if (v->verticalHeader()->isVisibleTo(v)) needed += v->verticalHeader()->width();
        if (v->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) needed += v->verticalScrollBar()->sizeHint().width();
        extra = std::max(extra, needed - v->width());
    }
    return extra;
}

}  // namespace

void fitGridColumns(QWidget* dialog)
{
    const auto views = dialog->findChildren<QTableView*>();
    // A grid gets only its share of a wider dialog: widen until it fits or the screen ends.
    for (int round = 0; round < 8; ++round) {
        const int extra = missingGridWidth(dialog, views);
        if (extra <= 0) break;
        int width = dialog->width() + extra;
        // The window with its frame stays within the screen.
        if (const QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen())
            width = std::min(width, screen->availableGeometry().width() - (dialog->frameGeometry().width() - dialog->width()));
        if (width <= dialog->width()) break;
        dialog->resize(width, dialog->height());
        if (dialog->layout()) dialog->layout()->activate();
    }
    for (QTableView* v : views) v->horizontalScrollBar()->setValue(0);
}

namespace {

// The length limit of one line edit, as its validator (a validator never cuts what the
// program sets; Qt's maxLength does). A change is the user's while the edit handles a key,
// an input-method text, a drop or its context menu; only such a change is held to the width,
// which is the limit or the length of the value the program last set, whichever is wider.
// Qt's maxLength is left at its default.
// A validator the edit had before is asked after the width.
class TypingLimit : public QValidator {
public:
    TypingLimit(QLineEdit* edit, int limit)
        : QValidator(edit), inner_(edit->validator()), limit_(limit), base_(int(edit->text().size()))
    {
        setObjectName(QStringLiteral("kurumTypingLimit"));
        // textEdited comes just before the textChanged of the same change.
        connect(edit, &QLineEdit::textEdited, this, [this] { edited_ = true; });
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) {
            if (!edited_) base_ = int(t.size());
            shown_ = int(t.size());
            edited_ = false;
            user_ = false;
        });
        edit->installEventFilter(this);
        edit->setValidator(this);
    }
    int limit() const { return limit_; }
    void setLimit(int limit) { limit_ = limit; }

    State validate(QString& input, int& pos) const override
    {
        const int allowed = std::max(limit_, base_);
        if (user_ && input.size() > allowed) {
            // A key beyond the width is refused; a longer paste keeps what fits, as Qt's
            // own limit does: what was added ends at the cursor.
            if (input.size() - shown_ <= 1) return Invalid;
            const int excess = int(input.size()) - allowed;
            const int from = std::clamp(pos - excess, 0, int(input.size()) - excess);
            input.remove(from, excess);
            pos = from;
        }
        return inner_ ? inner_->validate(input, pos) : Acceptable;
    }
    void fixup(QString& input) const override
    {
        if (inner_) inner_->fixup(input);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::Drop:
        case QEvent::ContextMenu:
            user_ = true;
            break;
        case QEvent::KeyRelease:
            user_ = false;
            break;
        case QEvent::FocusOut:
            if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) user_ = false;
            break;
        default:
            break;
        }
        return QValidator::eventFilter(watched, e);
    }

private:
    QPointer<const QValidator> inner_;
    int limit_;
    int base_;
    int shown_ = base_;
    bool user_ = false;
    bool edited_ = false;
};

TypingLimit* typingLimitOf(const QLineEdit* edit)
{
    return edit ? edit->findChild<TypingLimit*>(QStringLiteral("kurumTypingLimit"), Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace

void limitTyping(QLineEdit* edit, int limit)
{
    if (!edit) return;
    // Qt's own limit would cut what the program sets.
    edit->setMaxLength(32767);
    limit = std::max(limit, 0);
    if (TypingLimit* t = typingLimitOf(edit)) {
        t->setLimit(limit);
        if (edit->validator() != t) edit->setValidator(t);
        return;
    }
    new TypingLimit(edit, limit);
}

int typingLimit(const QLineEdit* edit)
{
    const TypingLimit* t = typingLimitOf(edit);
    return t ? t->limit() : -1;
}

namespace {

// Asks for the whole page (and room for a scroll bar), so that a screen that can show it
// shows it without scrolling; its minimum stays that of a scroll area.
class PageScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        if (!widget()) return QScrollArea::sizeHint();
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        return widget()->sizeHint() + QSize(bar + 2 * frameWidth(), 2 * frameWidth());
    }
};

}  // namespace

QScrollArea* scrollingPage(QWidget* page, QWidget* parent)
{
    auto* area = new PageScroll(parent);
    area->setObjectName(page->objectName().isEmpty() ? QStringLiteral("kaydirma") : page->objectName() + QStringLiteral("_kaydirma"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidget(page);
    return area;
}

void Form::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        if (escCloses_) reject();
        else e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool registerForm(const QString& name, FormFactory factory)
{
    registry()[name.toLower()] = std::move(factory);
    return true;
}

bool hasForm(const QString& name) { return registry().count(name.toLower()) > 0; }

QStringList registeredForms()
{
    QStringList names;
    for (const auto& [name, factory] : registry()) names << name;
    return names;
}

QDialog* createForm(const QString& name, QWidget* parent)
{
    auto it = registry().find(name.toLower());
    return it == registry().end() ? nullptr : it->second(parent);
}

void setFormCaptions(std::function<QString(const QString& name)> captionOf) { captionResolver() = std::move(captionOf); }

QString formCaption(const QString& name)
{
    const QString caption = captionResolver() ? captionResolver()(name).trimmed() : QString();
    return caption.isEmpty() ? name : caption;
}

int doForm(const QString& name, QWidget* parent)
{
    QDialog* d = nullptr;
    auto it = registry().find(name.toLower());
    if (it != registry().end()) d = it->second(parent);
    if (!d) d = new Placeholder(parent, name);
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    int result = QDialog::Rejected;
    bool run = true;
    if (formHook()) run = formHook()(name, d);
    if (run) result = d->exec();
    else result = d->result();
    delete d;
    return result;
}

void setFormHook(FormHook hook) { formHook() = std::move(hook); }

}  // namespace platform::ui
