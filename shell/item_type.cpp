#include "shell/item_type.h"

namespace quarrix {

const char16_t* const itemTypeTexts[kItemTypeCount] = {
    u"All Items", u"File Name", u"Tasks", u"Appointment", u"Contact", u"Help", u"Email", u"Note",
};

}  // namespace quarrix
