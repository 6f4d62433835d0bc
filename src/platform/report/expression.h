#pragma once
// Layout expressions: JavaScript (QJSEngine) over the printed row's columns, variables, the
// program's globals and the registered functions, found by name without regard to letter
// case. Nothing else is there: the engine has no file, process or network access.
//
// A date turned into text (joined to a text, String(d), Date() called without new) reads as
// the program writes dates, dd/mm/yyyy, not as the engine's English text. A null text cell and
// an unset text global read as an empty text; null numbers and dates stay null.
//
// Each expression is compiled once; the names it uses are bound before each evaluation (a
// column only when some expression reads it), so a row costs what its layout reads.
//
// An expression is one expression: a text that would close its wrapper and go on with
// statements of its own ("1); while(true){}; (1") is refused when compiled. It runs under a
// time limit: a watchdog thread interrupts the engine when an evaluation lasts longer, and
// the evaluation fails with a message naming the expression. Time spent in program functions
// does not count.

#include "platform/report/functions.h"
#include "platform/table/resultset.h"

#include <QHash>
#include <QJSValue>
#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <vector>

class QJSEngine;

namespace platform::report {

class ExpressionEngine {
public:
    ExpressionEngine();
    ~ExpressionEngine();
    ExpressionEngine(const ExpressionEngine&) = delete;
    ExpressionEngine& operator=(const ExpressionEngine&) = delete;

    // What names may refer to; set before compiling. `alias` also gives `alias.column`.
    void setSource(const ResultSet* source, const QString& alias);
    void setVariable(const QString& name, const QVariant& value);
    void setFunction(const QString& name, Function fn);
    // A layout variable (object type 18); returns its slot.
    int addLayoutVariable(const QString& name);

    // Compiles an expression; -1 with a Turkish message on a syntax error.
    int compile(const QString& expression, QString* error);
    // The column an expression consists of alone ("isim", "sinav1.isim"), or -1.
    int plainColumn(int id) const;
    bool usesName(const QString& name) const;   // some compiled expression reads this name

    // Binding: the row being evaluated (-1 = none: columns read as null), the page number,
    // the page-total placeholder and layout variables.
    void setRow(int row);
    int row() const { return row_; }
    void setPageNumber(int page);
    void setPageTotal(const QJSValue& v);
    void setLayoutVariable(int slot, const QVariant& value);
    QVariant layoutVariable(int slot) const { return layoutValues_[size_t(slot)]; }

    static constexpr int kDefaultTimeLimitMs = 5000;
    void setTimeLimit(int ms);
    int timeLimit() const;

    // Evaluates and hands the value to `use` while the time limit still holds (a value's own
    // toString, valueOf or getters are code of the layout too); on a run-time error or a
    // time-out returns false with a Turkish message.
    template <class Use>
    bool evaluate(int id, Use&& use, QString* error)
    {
        QJSValue v;
        if (!start(id, &v, error)) return false;
        use(static_cast<const QJSValue&>(v));
        return finish(id, error);
    }
    QJSValue toJs(const QVariant& v);
    QJSEngine& engine() { return *engine_; }

    // The expression text of a compiled id (for messages).
    QString text(int id) const { return exprs_[size_t(id)].text; }

private:
    enum class Kind { Column, AliasMember, Variable, Function, Global, LayoutVariable, PageNo, PageTotal };
    struct Binding {
        Kind kind;
        int index = -1;   // column, function or layout-variable slot
        QString name;     // global name / member name
    };
    struct Compiled {
        QString text;
        QJSValue fn;
        int plainColumn = -1;
    };
    bool bind(const QString& spelling, bool member, const QString& owner);
    // Defines a name the program sets from outside: an expression cannot turn it into a
    // property with a setter (that would run outside the time limit).
    void define(QJSValue& object, const QString& name, const QJSValue& value);
    bool start(int id, QJSValue* result, QString* error);
    bool finish(int id, QString* error);
    bool failed(int id, QString* error);
    QJSValue cell(int row, int col);
    QVariant callFunction(int index, const QVariantList& args);

    class Bridge;
    class Watchdog;
    std::unique_ptr<QJSEngine> engine_;
    std::unique_ptr<Bridge> bridge_;
    std::unique_ptr<Watchdog> watchdog_;
    QJSValue global_;
    QJSValue wrapFactory_;
    QJSValue compiler_;
    QJSValue definer_;
    QJSValue aliasObject_;
    const ResultSet* source_ = nullptr;
    QString alias_;
    std::map<QString, QVariant> variables_;                    // lower-case name
    std::map<QString, int> localFunctions_;                    // lower-case name -> index
    std::vector<Function> functions_;
    std::vector<QString> layoutNames_;                         // lower-case
    std::vector<QVariant> layoutValues_;
    std::vector<Compiled> exprs_;
    std::map<QString, Binding> bound_;                         // spelling (or alias.member) -> binding
    std::vector<std::pair<QString, int>> columnBindings_;      // spelling, column
    std::vector<std::pair<QString, int>> memberBindings_;      // member, column
    std::vector<std::pair<QString, QString>> globalBindings_;  // spelling, global name
    std::vector<std::vector<QString>> layoutSpellings_;
    std::vector<QString> pageNoSpellings_, pageTotalSpellings_;
    int row_ = -1;

    friend class Bridge;
};

// Text of a value as a layout prints it, by a PICTURE format (layout.h).
QString formatValue(const QJSValue& v, const QString& picture);
QString formatNumber(double v, const QString& picture, int defaultDecimals = -1);

}  // namespace platform::report
