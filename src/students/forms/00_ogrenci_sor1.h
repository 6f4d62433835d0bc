/*
 * Declares the form that loads one student into its fields and gives them back as a StudentEntry.
 * The constructor fills the fields, entry reads them and save stores them, after which isNew is
 * set again.
 */
#pragma once
// Add and edit popup of one student's general data.

#include "platform/ui/form.h"
#include "students/student_entry.h"

#include <QMap>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace students::forms {

class DateBox;

class Form_00_ogrenci_sor1 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_ogrenci_sor1(QWidget* parent = nullptr);

    // The values as the fields hold them.
    StudentEntry entry() const;
    bool isNew() const { return isNew_; }
    // "Kaydet".
    void save();

private:
    void buildUi();
    void showEntry(const StudentEntry& e);
    void chooseClass(int index);
    void limitNames();
    // With uiLimit 0 only the column width limits typing.
    QLineEdit* text(const QString& column, int uiLimit = 0);
    QComboBox* pick(const QString& name, const QStringList& items);

    bool isNew_ = true;
    // Key of the class, set together with the combo box when a student is loaded.
    qint64 classKey_ = 0;
    // Boxes by column name; the form owns them as their Qt parent.
    QMap<QString, QLineEdit*> texts_;
    QComboBox* sinif_ = nullptr;
    QComboBox* kayittur_ = nullptr;
    QComboBox* cins_ = nullptr;
    QComboBox* ogrkan_ = nullptr;
    QSpinBox* seviye_ = nullptr;
    DateBox* kayittar_ = nullptr;
    DateBox* dogtar_ = nullptr;
    QLabel* title1_ = nullptr;
    QLabel* title2_ = nullptr;
    QPushButton* save_ = nullptr;
};

}  // namespace students::forms
