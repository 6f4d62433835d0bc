#pragma once
// Optical-reader files: the 22 slots of a reader layout (wwtxtdosya, held in cur_txt), the
// default layout of an exam type, the read fields a layout gives, the cutter that turns a
// file's bytes into lines of fields (txtzuv), and the transfer of ticked lines into the
// result rows (cur_sele1).

#include "platform/table/resultset.h"

#include <QByteArrayView>
#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace sinav {

inline constexpr int kSlots = 22;
inline constexpr int kMaxFieldWidth = 200;

struct Slot {
    QString name;     // txt_a<n>: the field name, empty for a filler
    QString caption;  // txt_b<n>
    int width = 0;    // txt_uz<n>
    bool operator==(const Slot&) const = default;
};
using ReaderLayout = std::array<Slot, kSlots>;  // slot n at index n - 1

// The default layout of the exam type in force (maxtest, r_dersler, r_ssdbf).
ReaderLayout defaultReaderLayout();
// The slots of row `row` of a set with the columns of wwtxtdosya, and back.
ReaderLayout layoutOf(const platform::ResultSet& txt, int row);
void setLayout(platform::ResultSet& txt, int row, const ReaderLayout& layout);
// Swaps slot `slot` (1..22) with its left (-1) or right (+1) neighbour in row `row`; false,
// changing nothing, when there is no neighbour on that side.
bool swapSlot(platform::ResultSet& txt, int row, int slot, int direction);

struct ReadField {
    QString name;     // trimmed field name, "bos<position>" for a filler
    QString heading;  // caption, "..." for a filler
    int width = 0;    // at most 200
    int start = 0;    // byte offset in the line
    bool filler = false;
};
struct ReadFields {
    std::vector<ReadField> fields;  // in slot order; the name pair's isim is not among them
    int lineWidth = 0;              // bytes the fields take
    bool namePair = false;          // isim made of adi and soyadi, a last column of 25
    int adi = -1, soyadi = -1;      // their field positions when namePair
};
// The fields a layout reads, with their offsets worked out once.
ReadFields readFields(const ReaderLayout& layout);
// Columns of the line set: a text of its width a field, the name pair's isim (25), then the
// logical secim.
QList<platform::ColumnDef> lineColumns(const ReadFields& fields);

// Progress of a cut: bytes cut so far and the file's size; false stops the cut.
using ReadProgress = std::function<bool(qint64 done, qint64 total)>;

// Cuts the bytes of a reader file into `lines` (columns set anew from `fields`): one row a
// line, a line ending at CR LF, LF or CR, a final line end adding no line, an empty line a
// row of blanks; each field decoded from code page 1254 (an unassigned code U+FFFD, NUL a
// blank) and padded with blanks to its width; every row unticked. `progress` is called at
// the start and after every block of lines; when it answers false the cut stops, `lines` is
// left with its columns and no row, and false is returned.
bool cutLines(QByteArrayView bytes, const ReadFields& fields, platform::ResultSet& lines,
              const ReadProgress& progress = {});
// What a reader can produce: a file of at least kMaxReaderBytes, of more lines than
// kMaxReaderLines, or whose lines padded to the layout's width would take more than
// kReaderGrowth times the file (a file of line ends, a layout far wider than its lines) is
// refused before its lines are held.
inline constexpr qint64 kMaxReaderBytes = 64 * 1024 * 1024;
inline constexpr qsizetype kMaxReaderLines = 500'000;
inline constexpr qint64 kReaderGrowth = 4;
// The lines a cut of `bytes` gives (a final line end adds none).
qsizetype countLines(QByteArrayView bytes);

// Reads the file at `path` and cuts it. False with `error` set (the file named) when the
// file cannot be read, is beyond the bounds above, or its lines cannot be held in memory;
// `lines` is then left as it was. False with `error` empty when the progress stopped the cut
// (`lines` then has no row).
bool readLines(const QString& path, const ReadFields& fields, platform::ResultSet& lines, QString* error,
               const ReadProgress& progress = {});

// Appends the ticked lines, in file order, to `sele1` as new rows: each field named after a
// column of the result rows into it, cut to the column's width; nothing else but blanks and
// zeros, and skayit empty (an import waits for scoring or saving). Returns the rows added.
int transferLines(const platform::ResultSet& lines, const ReadFields& fields, platform::ResultSet& sele1);

// --- wwtxtdosya -----------------------------------------------------------------------

// Columns of a layout row whose slots matter (txt_a1, txt_b1, txt_uz1, ... txt_uz22).
QString slotColumn(char kind, int slot);

// yenioptikform: a new layout named g().baslik4 for `type` with the default slots, marked in
// use, the other layouts of the type unmarked, in one batch; on success it is appended to
// cur_txt and made current there. g().hata "0" on success.
void yenioptikform(int type);
// Writes the 22 slots of cur_txt row `row` (widths taken as at most 200) to its table row.
bool writeSlots(int row);
// Picks cur_txt row `row` as the layout in use of g().ak_sinav: form_yeri becomes the row,
// then both updates run in one batch. The failure's text ("Sıfırlama hata", "İşaretle hata"),
// or an empty text when it is done (the marks of cur_txt then follow).
QString pickLayout(int row);
// Marks cur_txt row `row` deleted (txt_sistem + 50); on success the row leaves cur_txt.
bool deleteLayout(int row);
// The first row of cur_txt marked in use; -1 when none.
int layoutInUse();

}  // namespace sinav
