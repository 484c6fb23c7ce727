// Where listed rows go. A single-type run inserts them straight into the result list; the
// "All Items" run stages them in combinedRows first. The per-type listings write to either.
#pragma once

namespace quarrix {

class ResultRowSink {
public:
    virtual ~ResultRowSink() = default;
    // Inserts a row with these texts at the position (0-based, rows arrive in order).
    virtual void insertRow(int position, const char16_t* name, const char16_t* detail) = 0;
};

}  // namespace quarrix
