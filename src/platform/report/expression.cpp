/*
 * Runs the expressions of a report layout as JavaScript in a QJSEngine and turns their results
 * into printed text. compile() scans the text for names, bind() gives each known name a global
 * property, and the text becomes a function kept under an id. The setters then push new values
 * into those properties before start() calls the function. The caller converts the result and
 * calls finish(), which ends the time limit that start() set. The source, its alias, layout
 * variables, variables and functions have to be in place before compile(), because names are
 * resolved there. The watchdog's thread touches its own fields under its mutex and the engine's
 * interrupt flag; the rest runs on the caller's thread.
 */
#include "platform/report/expression.h"

#include "platform/table/decimal.h"
#include "platform/text/turkish.h"

#include <QDateTime>
#include <QJSEngine>
#include <QLocale>
#include <QObject>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace platform::report {

// The object through which script code reaches C++: the wrappers made by wrapFactory_ call it with
// a function's index and its arguments. It holds a plain pointer to the engine object that owns
// it. Q_OBJECT in a .cpp file needs the include of the .moc file at the end.
class ExpressionEngine::Bridge : public QObject {
    Q_OBJECT
public:
    explicit Bridge(ExpressionEngine* owner) : owner_(owner) {}
    Q_INVOKABLE QVariant call(int index, const QVariantList& args) { return owner_->callFunction(index, args); }

private:
    ExpressionEngine* owner_;
};

// Interrupts the engine when an evaluation outlasts the limit. It looks a few times a
// second; arming and disarming only set the deadline, so an evaluation costs two lock pairs.
class ExpressionEngine::Watchdog {
public:
    explicit Watchdog(QJSEngine* engine) : engine_(engine), thread_([this] { loop(); }) {}
    ~Watchdog()
    {
        {
            // The flag is set under the lock, so the loop cannot test it, miss the notification
            // and then sleep out a whole poll while join() waits.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    int limit = kDefaultTimeLimitMs;

    // Starts a new limit and clears the result of the previous evaluation. start() calls it, and
    // each way out of start() or finish() has to reach disarm().
    void arm()
    {
        std::lock_guard lock(mutex_);
        remaining_ = std::chrono::milliseconds(limit);
        deadline_ = Clock::now() + remaining_;
        armed_ = true;
        fired_ = false;
        // The loop may just have gone to sleep for 100 ms. A limit of 30 ms would be noticed late
        // without this wake, while a limit of 250 ms is seen at the next poll, which then sleeps
        // no further than the deadline.
        if (remaining_ < kPoll) wake_.notify_one();
    }
    // Stops the clock while a program function runs, and starts it again afterwards.
    void pause()
    {
        std::lock_guard lock(mutex_);
        // Nothing runs against the clock here, so there is no remaining time to keep; paused_
        // stays false and the matching resume() does nothing either.
        if (!armed_) return;
        armed_ = false;
        // With a limit of 500 ms and 100 ms used, 400 ms are left for after the function. When the
        // deadline has already passed this is zero or negative, and the deadline set by resume()
        // is then due at once.
        remaining_ = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
        paused_ = true;
    }
    void resume()
    {
        std::lock_guard lock(mutex_);
        if (!paused_) return;
        paused_ = false;
        deadline_ = Clock::now() + remaining_;
        armed_ = true;
    }
    // True when the evaluation was interrupted.
    bool disarm()
    {
        // The loop tests armed_ under the same mutex, so once this returns no late interrupt can
        // hit the next evaluation. failed() relies on that when it clears the engine's interrupt
        // flag.
        std::lock_guard lock(mutex_);
        armed_ = false;
        paused_ = false;
        return fired_;
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kPoll{100};

    // Holds the mutex except while waiting. Clearing armed_ after an interrupt makes it fire once
    // per arm(), and fired_ keeps the fact for disarm().
    void loop()
    {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            if (armed_ && Clock::now() >= deadline_) {
                engine_->setInterrupted(true);
                fired_ = true;
                armed_ = false;
            }
            auto next = Clock::now() + kPoll;
            // Sleeps until the deadline when that comes before the next poll, so a limit is not
            // overrun by up to a poll interval.
            if (armed_ && deadline_ < next) next = deadline_;
            wake_.wait_until(lock, next);
        }
    }

    QJSEngine* engine_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool armed_ = false;
    bool paused_ = false;
    bool fired_ = false;
    Clock::time_point deadline_;
    std::chrono::milliseconds remaining_{0};
    // Declared last, so that the mutex, the condition and the flags exist before the thread starts
    // to use them.
    std::thread thread_;
};

namespace {

// A name found by scan(). "kart.Ad + x" gives three: kart, then Ad as a member with owner kart,
// then x.
struct Token {
    QString ident;
    bool member = false;  // follows a "."
    QString owner;        // the identifier before the "." when there is one
};

// Letters are Unicode letters, so column names with Turkish letters are found whole.
bool identStart(QChar c) { return c.isLetter() || c == u'_' || c == u'$'; }
bool identPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// The identifiers of an expression, strings, numbers and comments skipped.
std::vector<Token> scan(const QString& s)
{
    std::vector<Token> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    QChar prevChar;      // last significant non-identifier character
    QString prevIdent;   // last identifier, when it was the last significant token
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) { ++i; continue; }
        if (c == u'/' && i + 1 < n && s[i + 1] == u'/') {
            while (i < n && s[i] != u'\n') ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            i += 2;
            while (i + 1 < n && !(s[i] == u'*' && s[i + 1] == u'/')) ++i;
            i += 2;
            continue;
        }
        if (c == u'`') {
            // A template: its ${...} parts are code.
            ++i;
            while (i < n && s[i] != u'`') {
                if (s[i] == u'\\') { i += 2; continue; }
                if (s[i] == u'$' && i + 1 < n && s[i + 1] == u'{') {
                    const qsizetype start = i + 2;
                    int depth = 1;
                    i = start;
                    while (i < n && depth > 0) {
                        if (s[i] == u'{') ++depth;
                        else if (s[i] == u'}') --depth;
                        ++i;
                    }
                    // After the loop i stands behind the closing brace, so the length leaves that
                    // brace out: for "${ab}" start is at a, i is start + 3, and two characters are
                    // scanned. The recursion also covers templates inside the code part.
                    for (Token& t : scan(s.mid(start, i - start - 1))) out.push_back(std::move(t));
                    continue;
                }
                ++i;
            }
            ++i;
            // Marks that a value has just ended. The next name is then no member unless a dot
            // follows, and in 'x'.length the member has no owner because prevIdent is empty.
            prevChar = u'0';
            prevIdent.clear();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            ++i;
            while (i < n && s[i] != c) {
                if (s[i] == u'\\') ++i;
                ++i;
            }
            ++i;
            prevChar = u'0';
            prevIdent.clear();
            continue;
        }
        // Letters are swallowed with the digits, so 1e5 and 0x1F yield no names e5 or x1F that
        // might match a column.
        if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'.' || s[i] == u'_')) ++i;
            prevChar = u'0';
            prevIdent.clear();
            continue;
        }
        if (identStart(c)) {
            const qsizetype start = i;
            while (i < n && identPart(s[i])) ++i;
            Token t;
            t.ident = s.mid(start, i - start);
            t.member = prevChar == u'.';
            if (t.member) t.owner = prevIdent;
            out.push_back(t);
            // A member does not become an owner in turn: in a.b.c the owner of b is a, and c gets
            // an empty owner, so bind() leaves c to the engine.
            prevIdent = t.member ? QString() : t.ident;
            prevChar = QChar();
            continue;
        }
        // A dot keeps the last identifier as the owner to come; any other character here ends it,
        // so in "a + b.c" the a is never taken for an owner.
        if (c != u'.') prevIdent.clear();
        prevChar = c;
        ++i;
    }
    return out;
}

// QString::toLower ignores the locale, so ID and id give the same key on a Turkish system as well.
QString lower(const QString& s) { return s.toLower(); }

}  // namespace

ExpressionEngine::ExpressionEngine()
    : engine_(std::make_unique<QJSEngine>()),
      bridge_(std::make_unique<Bridge>(this)),
      watchdog_(std::make_unique<Watchdog>(engine_.get()))
{
    global_ = engine_->globalObject();
    // An expression becomes the body of a function made by the Function constructor, which
    // parses the body on its own (it cannot close the function); made twice, once inside
    // "( )" and once inside "[ ]", so that no text can close the bracket around it either.
    // Nothing of the expression runs before it is evaluated.
    compiler_ = engine_->evaluate(QStringLiteral(
        "(function(F){ return function(t){"
        " F('return [' + t + '\\n];'); return F('return (' + t + '\\n);'); }; })(Function)"));
    // Properties are defined, not assigned: writable lets setRow() and the other setters change
    // the value later, and not configurable keeps an expression from deleting the name.
    definer_ = engine_->evaluate(QStringLiteral(
        "(function(def){ return function(o, k, v){"
        " def(o, k, {value: v, writable: true, enumerable: true, configurable: false}); }; })"
        "(Object.defineProperty)"));
    // A date a layout turns into text ('Tarih : ' + new Date(), String(d), d.toLocaleString())
    // reads as the program writes dates, dd/mm/yyyy and the time when there is one, not as the
    // engine's own English text.
    engine_->evaluate(QStringLiteral(
        "(function(P){"
        " var two = function(n){ return (n < 10 ? '0' : '') + n; };"
        " var text = function(){"
        "  if (isNaN(this.getTime())) return '';"
        "  var s = two(this.getDate()) + '/' + two(this.getMonth() + 1) + '/' + this.getFullYear();"
        "  if (this.getHours() || this.getMinutes() || this.getSeconds())"
        "   s += ' ' + two(this.getHours()) + ':' + two(this.getMinutes()) + ':' + two(this.getSeconds());"
        "  return s; };"
        " var day = function(){"
        "  if (isNaN(this.getTime())) return '';"
        "  return two(this.getDate()) + '/' + two(this.getMonth() + 1) + '/' + this.getFullYear(); };"
        " var fix = function(name, fn){ Object.defineProperty(P, name,"
        "  {value: fn, writable: false, enumerable: false, configurable: false}); };"
        " var time = function(){"
        "  if (isNaN(this.getTime())) return '';"
        "  return two(this.getHours()) + ':' + two(this.getMinutes()) + ':' + two(this.getSeconds()); };"
        " var utc = function(){"
        "  if (isNaN(this.getTime())) return '';"
        "  var s = two(this.getUTCDate()) + '/' + two(this.getUTCMonth() + 1) + '/' + this.getUTCFullYear();"
        "  if (this.getUTCHours() || this.getUTCMinutes() || this.getUTCSeconds())"
        "   s += ' ' + two(this.getUTCHours()) + ':' + two(this.getUTCMinutes()) + ':' + two(this.getUTCSeconds());"
        "  return s; };"
        " fix('toString', text); fix('toLocaleString', text);"
        " fix('toDateString', day); fix('toLocaleDateString', day);"
        " fix('toTimeString', time); fix('toLocaleTimeString', time);"
        " fix('toUTCString', utc); fix('toGMTString', utc);"
        "})(Date.prototype)"));
    // Date called without new gives the time now as text: the program's text too. With new it
    // makes a date as before, and Date.now, Date.parse, Date.UTC and instanceof stay as they are.
    engine_->evaluate(QStringLiteral(
        "(function(G, D){"
        " var P = D.prototype;"
        " var W = function Date(a, b, c, d, e, f, g){"
        "  if (new.target === undefined) return P.toString.call(new D());"
        "  return Reflect.construct(D, Array.prototype.slice.call(arguments), new.target); };"
        " Object.defineProperty(W, 'prototype', {value: P, writable: false, enumerable: false, configurable: false});"
        " ['now', 'parse', 'UTC'].forEach(function(k){ Object.defineProperty(W, k,"
        "  {value: D[k], writable: false, enumerable: false, configurable: false}); });"
        " Object.defineProperty(P, 'constructor', {value: W, writable: true, enumerable: false, configurable: true});"
        " Object.defineProperty(G, 'Date', {value: W, writable: false, enumerable: false, configurable: false});"
        "})(this, Date)"));
    // An error left pending by the setup scripts would otherwise be taken for the failure of the
    // first expression compiled.
    if (engine_->hasError()) engine_->catchError();
    QJSValue bridge = engine_->newQObject(bridge_.get());
    // The engine must not take the bridge over: it lives as long as this object.
    QJSEngine::setObjectOwnership(bridge_.get(), QJSEngine::CppOwnership);
    // Builds a function that turns an index into a script function. The inner function closes over
    // its index and hands its arguments on as one array, which arrives in Bridge::call as a
    // QVariantList.
    QJSValue factory = engine_->evaluate(QStringLiteral(
        "(function(b){ return function(id){ return function(){"
        " return b.call(id, Array.prototype.slice.call(arguments)); }; }; })"));
    wrapFactory_ = factory.call({bridge});
}

// The order matters: the watchdog's thread uses the engine and is joined first, then the script
// values held here are dropped, and the engine goes last.
ExpressionEngine::~ExpressionEngine()
{
    watchdog_.reset();
    exprs_.clear();
    global_ = QJSValue();
    wrapFactory_ = QJSValue();
    compiler_ = QJSValue();
    definer_ = QJSValue();
    aliasObject_ = QJSValue();
    engine_.reset();
}

// Takes effect at the next start(); a value below 1 becomes 1 ms.
void ExpressionEngine::setTimeLimit(int ms) { watchdog_->limit = qMax(1, ms); }

int ExpressionEngine::timeLimit() const { return watchdog_->limit; }

void ExpressionEngine::define(QJSValue& object, const QString& name, const QJSValue& value)
{
    definer_.call({object, QJSValue(name), value});
    // A name the engine holds unchangeable (NaN, undefined) stays as it is.
    if (engine_->hasError()) engine_->catchError();
}

// Keeps the pointer, so the result set must outlive its use here. Names already bound keep the
// column index they were given, which is why the source comes before compile().
void ExpressionEngine::setSource(const ResultSet* source, const QString& alias)
{
    source_ = source;
    alias_ = alias.trimmed();
}

void ExpressionEngine::setVariable(const QString& name, const QVariant& value)
{
    variables_[lower(name.trimmed())] = value;
    // A variable already bound keeps in step.
    for (const auto& [spelling, b] : bound_)
        if (b.kind == Kind::Variable && lower(spelling) == lower(name.trimmed())) global_.setProperty(spelling, toJs(value));
}

// Appends even when the name is known, so the indexes held by wrappers already made stay valid. A
// second function under the same name serves the spellings bound after it.
void ExpressionEngine::setFunction(const QString& name, Function fn)
{
    functions_.push_back(std::move(fn));
    localFunctions_[lower(name.trimmed())] = int(functions_.size()) - 1;
}

// Returns the slot for setLayoutVariable(). The three vectors are parallel and must grow together.
// When a name is added twice, bind() takes the first slot.
int ExpressionEngine::addLayoutVariable(const QString& name)
{
    layoutNames_.push_back(lower(name.trimmed()));
    layoutValues_.emplace_back();
    layoutSpellings_.emplace_back();
    return int(layoutNames_.size()) - 1;
}

// Makes a name known to the engine and returns true, or false to leave it to the engine, as with
// Math. The first match wins: page names, layout variables, columns, variables, functions, then
// the global resolver. Matching ignores case for the names kept here, but JavaScript does not, so
// each spelling gets its own property: Tutar and TUTAR are two globals with the same value.
bool ExpressionEngine::bind(const QString& spelling, bool member, const QString& owner)
{
    if (member) {
        if (!source_ || alias_.isEmpty() || owner.compare(alias_, Qt::CaseInsensitive) != 0) return false;
        if (aliasObject_.isUndefined()) aliasObject_ = engine_->newObject();
        if (!bound_.count(owner)) {
            // Every spelling of the alias names the same object.
            define(global_, owner, aliasObject_);
            bound_[owner] = {Kind::AliasMember, -1, {}};
        }
        // The owner is lowered because all alias spellings share one object: after Kart.Ad, the
        // text kart.Ad finds its key and needs no second binding. The member keeps its case, as
        // the script object tells Ad from AD.
        const QString key = lower(owner) + u'.' + spelling;
        if (bound_.count(key)) return true;
        const int col = source_->columnIndex(spelling);
        if (col < 0) return false;
        memberBindings_.emplace_back(spelling, col);
        bound_[key] = {Kind::AliasMember, col, spelling};
        // Starts with the current row's value, so an expression compiled after setRow() sees that
        // row at once.
        define(aliasObject_, spelling, cell(row_, col));
        return true;
    }
    if (bound_.count(spelling)) return true;
    const QString key = lower(spelling);
    if (key == u"_pageno") {
        pageNoSpellings_.push_back(spelling);
        bound_[spelling] = {Kind::PageNo, -1, {}};
        define(global_, spelling, QJSValue(0));
        return true;
    }
    if (key == u"_pagetotal") {
        pageTotalSpellings_.push_back(spelling);
        bound_[spelling] = {Kind::PageTotal, -1, {}};
        define(global_, spelling, QJSValue(0));
        return true;
    }
    // Looked up before the columns, so a layout variable hides a column of the same name.
    for (size_t i = 0; i < layoutNames_.size(); ++i) {
        if (layoutNames_[i] == key) {
            layoutSpellings_[i].push_back(spelling);
            bound_[spelling] = {Kind::LayoutVariable, int(i), {}};
            define(global_, spelling, toJs(layoutValues_[i]));
            return true;
        }
    }
    if (source_) {
        const int col = source_->columnIndex(spelling);
        if (col >= 0) {
            columnBindings_.emplace_back(spelling, col);
            bound_[spelling] = {Kind::Column, col, {}};
            define(global_, spelling, cell(row_, col));
            return true;
        }
    }
    if (auto it = variables_.find(key); it != variables_.end()) {
        bound_[spelling] = {Kind::Variable, -1, {}};
        define(global_, spelling, toJs(it->second));
        return true;
    }
    // A function given to setFunction() goes before one that function() finds under the same name.
    // The latter is stored as well, because wrappers reach functions by their index in functions_.
    int fn = -1;
    if (auto it = localFunctions_.find(key); it != localFunctions_.end()) {
        fn = it->second;
    } else if (Function f = function(spelling)) {
        functions_.push_back(std::move(f));
        fn = int(functions_.size()) - 1;
    }
    if (fn >= 0) {
        bound_[spelling] = {Kind::Function, fn, {}};
        define(global_, spelling, wrapFactory_.call({fn}));
        return true;
    }
    if (const GlobalResolver& resolve = globalResolver()) {
        if (auto v = resolve(spelling)) {
            // Remembered so that setRow() can ask the resolver again; a global value may change
            // between rows.
            globalBindings_.emplace_back(spelling, spelling);
            bound_[spelling] = {Kind::Global, -1, spelling};
            define(global_, spelling, toJs(*v));
            return true;
        }
    }
    return false;
}

// Returns the id for start(), or -1 with a message. Names bound before a failure stay bound. An
// empty text fails too, since "( )" holds no value.
int ExpressionEngine::compile(const QString& expression, QString* error)
{
    const QString text = expression.trimmed();
    const std::vector<Token> tokens = scan(text);
    for (const Token& t : tokens) bind(t.ident, t.member, t.owner);

    // The double compile rejects a text such as "1) + (2", which fits inside round brackets but
    // not inside square ones. The line break before the closing bracket keeps a trailing //
    // comment from swallowing it.
    QJSValue fn = compiler_.call({QJSValue(text)});
    if (engine_->hasError() || fn.isError() || !fn.isCallable()) {
        const QJSValue err = engine_->hasError() ? engine_->catchError() : fn;
        if (error) *error = QStringLiteral("Rapor ifadesi hatalı: %1 (%2)").arg(text, err.toString());
        return -1;
    }
    // The -1 means no plain column. "Tutar" alone gets its column's index, while "Tutar * 2" also
    // has a single name but differs from it as a text, so it keeps -1.
    Compiled c{text, fn, -1};
    // A lone column name (or alias.column) prints with its column's own format.
    if (tokens.size() == 1 && !tokens[0].member && text == tokens[0].ident) {
        auto it = bound_.find(tokens[0].ident);
        if (it != bound_.end() && it->second.kind == Kind::Column) c.plainColumn = it->second.index;
    } else if (tokens.size() == 2 && tokens[1].member && text == tokens[0].ident + u'.' + tokens[1].ident) {
        auto it = bound_.find(lower(tokens[0].ident) + u'.' + tokens[1].ident);
        if (it != bound_.end()) c.plainColumn = it->second.index;
    }
    exprs_.push_back(std::move(c));
    return int(exprs_.size()) - 1;
}

int ExpressionEngine::plainColumn(int id) const { return id >= 0 ? exprs_[size_t(id)].plainColumn : -1; }

// Finds names that bind() resolved, not those left to the engine. A column used through the alias
// is held as "kart.Ad", so it is not found by Ad alone.
bool ExpressionEngine::usesName(const QString& name) const
{
    for (const auto& [spelling, b] : bound_) {
        (void)b;
        if (spelling.compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// Texts are handled before the null test, so a null QString becomes an empty text and not null.
// Decimals and integers become doubles, exact for whole numbers up to 2^53. A date becomes local
// midnight, which formatValue() recognises and prints without a time.
QJSValue ExpressionEngine::toJs(const QVariant& v)
{
    if (!v.isValid()) return QJSValue(QJSValue::NullValue);
    const QMetaType t = v.metaType();
    if (t == QMetaType::fromType<QString>()) return QJSValue(v.toString());
    if (v.isNull()) return QJSValue(QJSValue::NullValue);
    if (t == QMetaType::fromType<Decimal>()) return QJSValue(v.value<Decimal>().toDouble());
    switch (t.id()) {
    case QMetaType::Bool: return QJSValue(v.toBool());
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Long: case QMetaType::Short:
        return QJSValue(v.toDouble());
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        return d.isValid() ? engine_->toScriptValue(QDateTime(d, QTime(0, 0))) : QJSValue(QJSValue::NullValue);
    }
    case QMetaType::QDateTime: {
        const QDateTime d = v.toDateTime();
        return d.isValid() ? engine_->toScriptValue(d) : QJSValue(QJSValue::NullValue);
    }
    case QMetaType::QByteArray: return QJSValue(QJSValue::NullValue);
    default: return engine_->toScriptValue(v);
    }
}

// Row -1 means no current row: text columns then read as empty and the others as null, which
// counts as 0 in script arithmetic.
QJSValue ExpressionEngine::cell(int row, int col)
{
    const ColumnType t = source_->column(col).type;
    // A null text reads as an empty text, so that joined texts show no "null".
    if (t == ColumnType::Text || t == ColumnType::Memo)
        return row >= 0 ? QJSValue(source_->text(row, col)) : QJSValue(QString());
    if (row < 0 || source_->isNull(row, col)) return QJSValue(QJSValue::NullValue);
    if (t == ColumnType::Numeric || t == ColumnType::Integer) return QJSValue(source_->number(row, col).toDouble());
    if (t == ColumnType::Logical) return QJSValue(source_->logical(row, col));
    return toJs(source_->value(row, col));
}

// Pushes the row's values into the bound names, so columns that no expression uses cost nothing. A
// row outside the source becomes -1 and blanks the values instead of leaving those of the last
// row.
void ExpressionEngine::setRow(int row)
{
    const bool have = source_ && row >= 0 && row < source_->rowCount();
    row_ = have ? row : -1;
    for (const auto& [spelling, col] : columnBindings_) global_.setProperty(spelling, cell(row_, col));
    for (const auto& [member, col] : memberBindings_) aliasObject_.setProperty(member, cell(row_, col));
    if (!globalBindings_.empty()) {
        if (const GlobalResolver& resolve = globalResolver()) {
            for (const auto& [spelling, name] : globalBindings_) {
                auto v = resolve(name);
                // A name the resolver no longer knows turns to null, so no old value stays behind.
                global_.setProperty(spelling, v ? toJs(*v) : QJSValue(QJSValue::NullValue));
            }
        }
    }
}

void ExpressionEngine::setPageNumber(int page)
{
    for (const QString& s : pageNoSpellings_) global_.setProperty(s, page);
}

void ExpressionEngine::setPageTotal(const QJSValue& v)
{
    for (const QString& s : pageTotalSpellings_) global_.setProperty(s, v);
}

void ExpressionEngine::setLayoutVariable(int slot, const QVariant& value)
{
    // Stored even when no expression uses the name yet, since bind() takes its starting value from
    // here. The slot is not checked and must come from addLayoutVariable().
    layoutValues_[size_t(slot)] = value;
    if (layoutSpellings_[size_t(slot)].empty()) return;
    const QJSValue js = toJs(value);
    for (const QString& s : layoutSpellings_[size_t(slot)]) global_.setProperty(s, js);
}

// Runs an expression by an id from compile(). On success the watchdog stays armed, because
// converting the result may run script code as well; the caller must then call finish(). On
// failure it is already disarmed through failed().
bool ExpressionEngine::start(int id, QJSValue* result, QString* error)
{
    watchdog_->arm();
    QJSValue r = exprs_[size_t(id)].fn.call();
    if (engine_->hasError() || r.isError()) {
        // The error is taken before failed() runs, because failed() may clear it. A timeout is
        // reported with its own message and not with the engine's interruption error. An
        // expression whose value is an Error object counts as failed too.
        if (engine_->hasError()) r = engine_->catchError();
        if (failed(id, error)) return false;
        if (error)
            *error = QStringLiteral("Rapor ifadesi çalıştırılamadı: %1 (%2)").arg(exprs_[size_t(id)].text, r.toString());
        return false;
    }
    *result = r;
    return true;
}

bool ExpressionEngine::finish(int id, QString* error)
{
    // The value's own code (a toString of the layout) may have failed too.
    if (engine_->hasError()) {
        const QJSValue err = engine_->catchError();
        if (failed(id, error)) return false;
        if (error)
            *error = QStringLiteral("Rapor ifadesi çalıştırılamadı: %1 (%2)").arg(exprs_[size_t(id)].text, err.toString());
        return false;
    }
    // An evaluation that gave a value but was interrupted before this point still counts as
    // failed.
    return !failed(id, error);
}

// Disarms the watchdog; true (with the message) when it stopped the evaluation.
bool ExpressionEngine::failed(int id, QString* error)
{
    if (!watchdog_->disarm()) return false;
    // The engine aborts all later script code while the flag is set, so one slow expression would
    // stop every following one. The error of the interruption is cleared for the same reason.
    engine_->setInterrupted(false);
    if (engine_->hasError()) engine_->catchError();
    if (error)
        *error = QStringLiteral("Rapor ifadesi %1 saniyede bitmediği için durduruldu: %2")
                     .arg(QLocale(QLocale::Turkish).toString(watchdog_->limit / 1000.0, 'g', 3), exprs_[size_t(id)].text);
    return true;
}

// The C++ end of a script function call. The time the function takes does not count against the
// limit, so a slow query does not stop the expression.
QVariant ExpressionEngine::callFunction(int index, const QVariantList& args)
{
    if (index < 0 || size_t(index) >= functions_.size()) return {};
    QVariant out;
    watchdog_->pause();
    try {
        // An exception must not pass through the engine's own frames. It becomes a script error,
        // which start() then reports with the text of the expression.
        out = functions_[size_t(index)](args);
    } catch (const std::exception& e) {
        watchdog_->resume();
        engine_->throwError(QString::fromUtf8(e.what()));
        return {};
    } catch (...) {
        watchdog_->resume();
        engine_->throwError(QStringLiteral("işlev hatası"));
        return {};
    }
    watchdog_->resume();
    // Converted as in toJs(), so that a function's result calculates and prints like a column's
    // value: a Decimal as a number, a date as local midnight.
    if (out.metaType() == QMetaType::fromType<Decimal>()) return out.value<Decimal>().toDouble();
    if (out.metaType() == QMetaType::fromType<QDate>()) {
        const QDate d = out.toDate();
        return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
    }
    return out;
}

// The picture's part after "@codes " is a mask: "@Z 9,999.99" gives the code Z, two decimals and
// grouping. The number of digits before the point does not limit the value. Without a mask
// defaultDecimals applies, and a negative count means as many places as the number has. NaN and
// infinity give an empty text.
QString formatNumber(double v, const QString& picture, int defaultDecimals)
{
    QString pic = picture.trimmed();
    bool blankZero = false;
    if (pic.startsWith(u'@')) {
        const qsizetype sp = pic.indexOf(u' ');
        const QString codes = sp < 0 ? pic.mid(1) : pic.mid(1, sp - 1);
        blankZero = codes.contains(u'Z', Qt::CaseInsensitive);
        pic = sp < 0 ? QString() : pic.mid(sp + 1).trimmed();
    }
    if (!std::isfinite(v)) return {};
    if (blankZero && v == 0) return {};
    int decimals = defaultDecimals;
    bool group = false;
    if (!pic.isEmpty()) {
        const qsizetype dot = pic.indexOf(u'.');
        // Counts the characters behind the point: "999.99" has length 6 and its point at 3, so 6 -
        // 3 - 1 = 2. A mask without a point gives whole numbers.
        decimals = dot < 0 ? 0 : int(pic.size() - dot - 1);
        group = pic.contains(u',');
    }
    QString out;
    if (decimals < 0) {
        // As the number is, to four places at most.
        Decimal d = Decimal::fromDouble(v);
        out = d.toString(-1);
    } else {
        out = Decimal::fromDouble(v).toString(qMin(decimals, 4));
    }
    if (group) {
        // The sign is set aside first, as it would count as a digit: "-123" would become "-,123".
        const bool neg = out.startsWith(u'-');
        QString digits = neg ? out.mid(1) : out;
        const qsizetype dot = digits.indexOf(u'.');
        QString whole = dot < 0 ? digits : digits.left(dot);
        const QString frac = dot < 0 ? QString() : digits.mid(dot);
        // Works from the right, so earlier insertions do not shift later positions: 1234567 gets a
        // comma at 4, then at 1, and reads 1,234,567.
        for (qsizetype p = whole.size() - 3; p > 0; p -= 3) whole.insert(p, u',');
        out = (neg ? QStringLiteral("-") : QString()) + whole + frac;
    }
    return out;
}

namespace {
// True for exactly two slashes with nothing but spaces around them; a single digit makes it a real
// text.
bool isEmptyDateText(const QString& text)
{
    if (text.count(u'/') != 2) return false;
    for (QChar c : text)
        if (c != u'/' && c != u' ') return false;
    return true;
}
}  // namespace

// Turns the result of start() into printed text; undefined and null print as nothing. Numbers
// leave early through formatNumber(), so the code "!" for capitals acts on the other kinds.
QString formatValue(const QJSValue& v, const QString& picture)
{
    const QString pic = picture.trimmed();
    QString out;
    if (v.isUndefined() || v.isNull()) return {};
    if (v.isNumber()) return formatNumber(v.toNumber(), pic);
    if (v.isBool()) out = v.toBool() ? QStringLiteral(".T.") : QStringLiteral(".F.");
    else if (v.isDate()) {
        const QDateTime d = v.toDateTime().toLocalTime();
        if (!d.isValid()) return {};
        // A time of exactly midnight marks a plain date, as toJs() makes them, and is left out.
        out = d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy"))
                                      : d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    } else {
        // For an object this can run the layout's own toString, so the call belongs between
        // start() and finish(), where the limit still holds and an error is still picked up.
        out = v.toString();
        // A date kept as text and left empty ("  /  /    ") prints as nothing, as an empty date does.
        if (isEmptyDateText(out)) return {};
    }
    if (pic.startsWith(u'@')) {
        const qsizetype sp = pic.indexOf(u' ');
        const QString codes = sp < 0 ? pic.mid(1) : pic.mid(1, sp - 1);
        if (codes.contains(u'!')) out = trUpper(out);
    }
    return out;
}

}  // namespace platform::report

#include "expression.moc"
