// Server table of exam results and online exams: the exam PDF pool.

#include "platform/db/schema.h"

using namespace Qt::Literals::StringLiterals;
using namespace platform::schema;

namespace {

// pdf_icerik holds a PDF file byte for byte, so it is a binary column: a text column would
// pass the bytes through the server's code page and lose or change some of them.
[[maybe_unused]] const bool declared = declare({u"wwpdf3"_s, false,
                                                {
                                                    identity(u"rec_no"_s),
                                                    varchar(u"pdf_dosya"_s, 50),
                                                    varchar(u"pdf_ac"_s, 30),
                                                    numeric(u"kessilad"_s, 3, 0),
                                                    image(u"pdf_icerik"_s),
                                                    varchar(u"id16"_s, 16),
                                                    numeric(u"darum_a"_s, 5, 0),
                                                    numeric(u"darum_b"_s, 3, 0),
                                                    numeric(u"sezon"_s, 4, 0),
                                                    numeric(u"ak_sinif_"_s, 2, 0),
                                                    numeric(u"ak_sinav"_s, 2, 0),
                                                },
                                                u"exam_reports"_s});

}  // namespace
