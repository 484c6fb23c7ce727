// The rows of email hits, and the body read of the message detail view.
#pragma once

#include "shell/result_rows.h"

namespace quarrix {

// Writes one row per email hit of the last search at firstPosition, firstPosition + 1, ...:
// the subject, and "from " with the sender. The subject and sender move to the hit's
// MessageDetail record; the hit keeps only what opening it needs.
void listEmailHits(ResultRowSink& sink, int firstPosition);

// Reads the body of email hit hitIndex into messageBody (20 chunks of 1024 bytes at most)
// and makes it the selectedMessage. A hit without a readable body gives an empty body.
void readMessageBody(int hitIndex);

}  // namespace quarrix
