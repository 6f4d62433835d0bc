#pragma once
// The topic result sets of result cards: sorsay (a slot each, with the topic stored for
// it), gecici1 (a slot each, keys, topics and sub-lessons of booklets A to D side by side)
// and gecici2 (a topic each, with one student's empty, correct and wrong counts).

#include <QString>

namespace sinav {

// Model and index for the exam in force (the penalty in force kept), then sorsay with the
// question-topic rows of g().ak_sinav_id. False when those rows could not be read: sorsay
// then has no topics and `notice` holds the text to show.
bool konudosyayap(QString* notice = nullptr);
// gecici1 from sorsay and the index.
void karnekonuyap();
// The current row of sinav1 into gecici1 and grouped into gecici2 (first row current).
// Returns a single blank, so that a layout can call it inside an expression.
QString karnekonu2();

// The fixed notice of a failed topic read.
QString topicReadNotice();

}  // namespace sinav
