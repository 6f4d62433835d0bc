#pragma once
// Base of every form: modal, returns to its opener, optional Esc closing, the close
// picture, and an activation hook that runs each time a child form it opened closes.
// Forms are opened by name through the registry, so a subsystem can open another's form
// without linking to it; a name nobody registered opens a placeholder that says so.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QBoxLayout;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace platform::ui {

class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);

    void setEscCloses(bool on) { escCloses_ = on; }
    // Runs after a child form opened with openForm() has closed.
    virtual void activate() {}
    // Opens a registered form modally and then runs activate(). Returns the dialog result.
    int openForm(const QString& name);
    // A plain close button standing for the form's close picture.
    QPushButton* makeCloseButton(const QString& text = QStringLiteral("Kapat"));
    // The row under a record form: the save button (default, answers Enter) and the close
    // button, right-aligned. The save button is named after its caption in lower case
    // ("kaydet", "onayla"). Returns it.
    QPushButton* addSaveRow(QBoxLayout* layout, std::function<void()> onSave,
                            const QString& caption = QStringLiteral("Kaydet"));

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // On the first show: wide enough for the grids' columns, the Tab order in reading order.
    void showEvent(QShowEvent* e) override;

private:
    void openAsLargeAsItsPages();
    bool escCloses_ = false;
    bool shown_ = false;
};

// Puts the Tab order of the focusable widgets under `root` in reading order: top to bottom,
// and left to right on one line, a box the user sees (a group box with a title or a frame, a
// tab or stacked widget) read as a whole; a container marked kReadByColumns down its columns.
// Widgets inside a composite one (a spin box's editor) are left to it; hidden ones keep their
// place until they show (the order is put again when a page of a tab or stacked widget changes).
void orderTabsByReading(QWidget* root);
// Widens `dialog` (within its screen) until every visible table view under it shows all of
// its columns (but for the grids marked kWideGrid), and scrolls them back to their first column.
void fitGridColumns(QWidget* dialog);

// A length limit on what the user types into `edit`, never on what the program shows there:
// a value set by the program (a stored row, a transfer's wider text) stands whole and is
// saved as it is, and the user cannot make the text longer than `limit` or than the value
// the program last set, whichever is wider. Use it in place of QLineEdit::setMaxLength,
// which cuts set values too. Call it after any setValidator of the edit (it asks that validator
// after the width). A limit of 0 or below lets the user type nothing beyond what was set.
void limitTyping(QLineEdit* edit, int limit);
// The limit limitTyping() put on `edit`, -1 when there is none.
int typingLimit(const QLineEdit* edit);

// A page whose fields cannot all stand at once on a small screen, inside a frameless scroll
// area that scrolls it (both ways, as needed) and otherwise lets it fill the area. Put the
// returned area where the page would have gone.
QScrollArea* scrollingPage(QWidget* page, QWidget* parent = nullptr);

// Dynamic properties a form may set to tell the generic form checks what it does on purpose,
// with the reason as the value: kNoFormWalk leaves the whole form out, kOwnFirstFocus lets
// its first focus sit elsewhere than on the first field of the reading order.
inline constexpr const char* kNoFormWalk = "kurumNoFormWalk";
inline constexpr const char* kOwnFirstFocus = "kurumOwnFirstFocus";
// Set on a grid whose columns cannot all stand at once on purpose (a result row's answer
// strings, the averages the user ticks): it scrolls sideways, and fitGridColumns leaves it.
inline constexpr const char* kWideGrid = "kurumWideGrid";
// Set on a form or a box whose fields are read down columns, each column before the next (the
// value says why): orderTabsByReading puts its Tab order so.
inline constexpr const char* kReadByColumns = "kurumReadByColumns";

using FormFactory = std::function<QDialog*(QWidget* parent)>;

// Registers a form under its name (static registration at load time).
bool registerForm(const QString& name, FormFactory factory);
bool hasForm(const QString& name);
// Names of every registered form, in lower case, sorted.
QStringList registeredForms();
// Creates the named form without running it; null when nobody registered it.
QDialog* createForm(const QString& name, QWidget* parent);
// The caption the user knows a form by (its menu entry); the placeholder of a form that is
// not built yet says it. Without a resolver, or when it answers empty, the name stands.
void setFormCaptions(std::function<QString(const QString& name)> captionOf);
QString formCaption(const QString& name);
// Creates, runs modally and destroys the named form; a placeholder when it is not there.
int doForm(const QString& name, QWidget* parent);

// Test hook: called with each form just before it runs; the hook may drive and close it.
// When the hook returns false the form is not run at all.
using FormHook = std::function<bool(const QString& name, QDialog* form)>;
void setFormHook(FormHook hook);

}  // namespace platform::ui
