#pragma once
// Lesson start times as the start-times editor sees them; the packing lives in core,
// where the login loads the same row.

#include "core/lesson_times.h"

namespace definitions {

using core::applyStartTimes;
using core::kDayTypes;
using core::kSlotCount;
using core::kSlotWidth;
using core::kStartTimeKind;
using core::PackedColumn;
using core::packStartTimes;
using core::slotText;
using core::StartTimes;
using core::startTimeColumns;
using core::unpackStartTimes;

}  // namespace definitions
