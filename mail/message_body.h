// The body of the message being shown in the detail view, and which hit it belongs to.
#pragma once

#include <cstddef>

namespace quarrix {

// 20 chunks of 1024 bytes are 10240 units; one more keeps room for the terminator.
constexpr std::size_t kMessageBodyUnits = 10241;

extern char16_t messageBody[kMessageBodyUnits];
extern int selectedMessage;

}  // namespace quarrix
