#pragma once
// The main menu as one table: every entry with its six-digit code AABBCC (heading, row of
// the second list, row of the third list), its caption, the permission flag(s) it needs,
// the globals its target reads and what it does. The same table names the entries for the
// lists and runs them. No widgets here: what needs a screen goes through MenuHost.
//
// Also the main form's state work that needs no screen: what its load declares and what its
// activation puts back after every child form.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace core {

struct Globals;

namespace menu {

inline constexpr const char* kRefusal = "Sistem Yetkilendirme Sorumlusu ile irtibat kurunuz";
inline constexpr int kRefusalSeconds = 3;
inline constexpr int kHeadings = 16;
inline constexpr int kListRows = 10;

// Form results as the host reports them.
inline constexpr int kAccepted = 1;

enum class Action {
    None,        // nothing (a heading, an entry without work, a list of the next level)
    OpenForm,    // opens `form`
    TwelveTest,  // exam tables switched to the twelve-test tables, then `form`
    DaySheet,    // date dialog in single-date mode, then the day sheet for that date
    SmsLog,      // the SMS log of the season into cur_mesaj34, then its result list
    ReLogin,     // credentials again, then the account list or the own account
    Printer,     // the printer chooser
    VendorPanel, // the vendor's control panel, only for the vendor's institution number
};

struct Entry {
    QString code;
    QString caption;
    QList<int> flags;                       // any one of them allows; empty = no test
    QString suffix;                         // appended to the refusal text
    std::function<void(Globals&)> globals;  // set in action mode, after the flag test
    Action action = Action::None;
    QString form;
};

// What the menu needs of the screen.
class MenuHost {
public:
    virtual ~MenuHost() = default;
    // Opens a form by name, modally; the main form's activation follows. Returns the result
    // (kAccepted when the form was confirmed).
    virtual int openForm(const QString& name) = 0;
    virtual bool hasForm(const QString& name) const = 0;
    virtual void notice(const QString& text, int seconds) = 0;
    virtual void choosePrinter() = 0;
};

// Heading text n (1..16): the tooltip of heading button n.
QString headingText(int n);

const QList<Entry>& entries();
const Entry* find(const QString& code);
// "AABBCC" from its three numbers.
QString code(int heading, int row2 = 0, int row3 = 0);

// Caption of a code; "." when the code has no entry.
QString caption(const QString& code);
// Caption of the first entry that opens the form `name`; empty when none does.
QString formCaption(const QString& name);

// The menu procedure: reads g().xmenu and g().Enter. Caption mode sets g().baslik only;
// action mode sets it and runs the entry (flag test first). A code without an entry
// changes nothing.
void menuler(MenuHost* host);
// Action mode for one code.
void run(const QString& code, MenuHost& host);

// The ten rows of a list: the heading's second-level list (row2 = 0) or the third-level
// list of one of its rows. Rows without an entry are empty texts.
struct ListRows {
    QStringList captions;  // always kListRows entries
    int length = 0;        // number of the last filled row; 0 = the list stays hidden
};
ListRows listRows(int heading, int row2 = 0);

// The main form's load: its globals with their start values, the season names (sezonislem)
// and the photo folder.
void mainLoad();
// The main form's activation, in order: local result sets closed, institution number made
// positive, registered students of the season as the student filter, "1=1" as the extra
// condition, registered group in force, exam routines' marker, the eight per-season names.
void mainActivationReset();
// "2022 - 2023" for the season 2023.
QString seasonLabel(int season);

}  // namespace menu
}  // namespace core
