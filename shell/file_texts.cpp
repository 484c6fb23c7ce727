#include "shell/file_texts.h"

#include "core/date_text.h"
#include "core/fixed_text.h"
#include "platform/owners.h"
#include "platform/time.h"

namespace quarrix {

int64_t fileSizeBytes(platform::OpenFile* file) { return platform::fileSize(file); }

void fileTimeText(platform::OpenFile* file, char16_t* out, std::size_t width) {
    if (width == 0) return;
    out[0] = 0;
    platform::FILETIME utc, local;
    platform::SYSTEMTIME time;
    if (!platform::fileLastWriteTime(file, utc) || !platform::fileTimeToLocalFileTime(utc, local) ||
        !platform::fileTimeToSystemTime(local, time)) {
        return;
    }
    appendCalendarDay(out, width, time, u"\\");
    appendTextInto(out, width, u"   ");
    appendDecimalInto(out, width, time.hour);
    appendTextInto(out, width, u":");
    appendDecimalInto(out, width, time.minute);
}

void listedFileTexts(const char16_t* path, char16_t* dateText, std::size_t dateWidth,
                     char16_t* sizeText, std::size_t sizeWidth) {
    if (dateWidth > 0) dateText[0] = 0;
    if (sizeText != nullptr && sizeWidth > 0) sizeText[0] = 0;
    const platform::FileOwner owner(platform::openFileForReading(path));
    platform::OpenFile* const file = owner.get();
    if (file == nullptr) return;
    fileTimeText(file, dateText, dateWidth);
    if (sizeText != nullptr && sizeWidth > 0) {
        const int64_t size = fileSizeBytes(file);
        if (size >= 0) appendDecimalInto(sizeText, sizeWidth, static_cast<uint64_t>(size));
    }
}

}  // namespace quarrix
