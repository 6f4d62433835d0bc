#pragma once
// muh_belge: the documents of one fee group (contracts and statement, promissory notes, the
// receipt of one payment) with the document settings written as they change; sozlesme: the
// text of a custom contract.

#include "platform/ui/form.h"

#include <QList>
#include <QPair>

class QComboBox;
class QGroupBox;
class QSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class Form_muh_belge : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_muh_belge(QWidget* parent = nullptr);
    void chooseContract(int number);  // 1..20
    void printContract();             // "Sözleşme Yazdır"
    void printStatement();            // "Ekstre Yazdır"
    void printRegistration(bool trainee, int page);  // "Yazdır" of the M.E.B or trainee contract, page 1..3
    void printNotes();                // "Senet Yazdır"
    void printReceipt(int kind);      // 1 "Makbuz - Tek - A4", 2 "- B5", 3 "Çift - A4", 4 "Fatura - Yurt"
    bool saveNoteTexts();             // "KAYDET" of "Senet Ayarları"
    bool saveHeadings();              // "KAYDET" of "Sözleşme Ayarları"
    void chooseNoteType(int type);
    void chooseNameShown(int choice);

private:
    bool write(const QStringList& columns);
    // Writes the settings of the fields the user edited (field, its uu number).
    bool writeTyped(const QList<QPair<QLineEdit*, int>>& fields);
    bool preview(const QString& layout, const QString& cursor);
    void showNotePage();  // note type and, for types 1 and 2, the instalment range
    QTabWidget* pages_ = nullptr;
    QGroupBox* noteRange_ = nullptr;
    QSpinBox *firstNote_ = nullptr, *lastNote_ = nullptr;
    QComboBox *contract_ = nullptr, *noteType_ = nullptr, *nameShown_ = nullptr;
    QPushButton* editText_ = nullptr;
    QLineEdit *payee_ = nullptr, *court_ = nullptr, *place_ = nullptr, *noteShown_ = nullptr;
    QLineEdit* heads_[3] = {};
};

class Form_sozlesme : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sozlesme(QWidget* parent = nullptr);
    void save();  // "Kaydet": writes and closes

private:
    QLineEdit* name_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
};
