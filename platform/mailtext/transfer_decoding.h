// A part's whole content undone from its transfer encoding at once, by the decoders the body
// stream reads text parts with (base64_decoder.h, quoted_printable_decoder.h).
#pragma once

#include <string>
#include <string_view>

#include "platform/mailtext/body_form.h"

namespace platform::mailtext {

std::string decodedContent(std::string_view content, TransferEncoding encoding);

}  // namespace platform::mailtext
