// The date and size texts of a listed file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/filesystem.h"

namespace quarrix {

// The file's size in bytes, whole: files of 2 GiB and more are common on the desktop, and a
// 32-bit size would show them negative or wrapped. -1 when the size cannot be read.
int64_t fileSizeBytes(platform::OpenFile* file);

// The last-write time in local time: month\day\year, three blanks, hour:minute ("10\13\2006   3:5").
// Empty when the time cannot be read.
void fileTimeText(platform::OpenFile* file, char16_t* out, std::size_t width);

// Opens the file at a device path and writes its date text and, when sizeText is given, its
// size text; both stay empty when the file cannot be opened, and the size text stays empty
// when the size cannot be read.
void listedFileTexts(const char16_t* path, char16_t* dateText, std::size_t dateWidth,
                     char16_t* sizeText, std::size_t sizeWidth);

}  // namespace quarrix
