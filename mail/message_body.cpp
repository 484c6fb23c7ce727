/*
 * Defines the shared body buffer and selected index, both zero at start.
 */
#include "mail/message_body.h"

namespace quarrix {

char16_t messageBody[kMessageBodyUnits];
int selectedMessage = 0;

}  // namespace quarrix
