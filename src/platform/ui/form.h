#pragma once
// Base of every form: modal, returns to its opener, optional Esc closing, the close
// picture, and an activation hook that runs each time a child form it opened closes.
// Forms are opened by name through the registry, so a subsystem can open another's form
// without linking to it; a name nobody registered opens a placeholder that says so.

#include <QDialog>
#include <QString>
#include <functional>

class QBoxLayout;
class QPushButton;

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

private:
    bool escCloses_ = false;
};

using FormFactory = std::function<QDialog*(QWidget* parent)>;

// Registers a form under its name (static registration at load time).
bool registerForm(const QString& name, FormFactory factory);
bool hasForm(const QString& name);
// Creates, runs modally and destroys the named form; a placeholder when it is not there.
int doForm(const QString& name, QWidget* parent);

// Test hook: called with each form just before it runs; the hook may drive and close it.
// When the hook returns false the form is not run at all.
using FormHook = std::function<bool(const QString& name, QDialog* form)>;
void setFormHook(FormHook hook);

}  // namespace platform::ui
