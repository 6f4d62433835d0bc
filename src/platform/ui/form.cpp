#include "platform/ui/form.h"

#include <QKeyEvent>
#include <QLabel>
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

class Placeholder : public Form {
public:
    Placeholder(QWidget* parent, const QString& name) : Form(parent)
    {
        setObjectName(QStringLiteral("placeholder_") + name);
        setWindowTitle(name);
        setEscCloses(true);
        auto* l = new QVBoxLayout(this);
        auto* label = new QLabel(QStringLiteral("\"%1\" ekranı bu sürümde henüz kullanıma açılmadı.").arg(name), this);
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
