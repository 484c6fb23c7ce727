// The light header reader: the fields a store hands out, read straight from a plain header
// without building MIME objects. It reads only the forms whose meaning is certain (ASCII
// subjects, encoded words decoded as the full reader decodes them; mailboxes written as
// address, name <address>, "name" <address> or encoded words <address>) and gives the same
// facts as the full parser; for anything else it declines and the full parser reads the
// header.
#pragma once

#include <string_view>

#include "platform/mailtext/header_fields.h"
#include "platform/mailtext/message_headers.h"

namespace platform::mailtext {

// False when the header needs the full parser; headers is then unspecified.
bool readPlainHeaders(const HeaderFields& fields, MessageHeaders& headers);
bool readPlainHeaders(std::string_view block, MessageHeaders& headers);

}  // namespace platform::mailtext
