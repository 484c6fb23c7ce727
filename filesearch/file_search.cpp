#include "filesearch/file_search.h"

#include "core/fixed_text.h"
#include "core/search_options.h"
#include "core/text_match.h"
#include "filesearch/table_walk.h"
#include "platform/text_case.h"

namespace quarrix {

HitTable<FileHit> fileHits;

namespace {

constexpr int kMostSuffixes = 5;

struct Category {
    int32_t SearchOptions::*option;
    const char16_t* suffixes[kMostSuffixes];       // as compared with case kept
    const char16_t* upperSuffixes[kMostSuffixes];  // as compared with case ignored
    const char16_t* labels[kMostSuffixes];         // the label each suffix gives
};

// The kinds of the file options, in the order a file is offered to them.
const Category kCategories[] = {
    {&SearchOptions::fileWord, {u".doc", u".psw"}, {u".DOC", u".PSW"}, {u"Word", u"Word"}},
    {&SearchOptions::fileExcel, {u".xls", u".pxl"}, {u".XLS", u".PXL"}, {u"Excel", u"Excel"}},
    {&SearchOptions::filePowerPoint, {u".ppt"}, {u".PPT"}, {u"Power Point"}},
    {&SearchOptions::filePhoto,
     {u".bmp", u".jpg", u".gif", u".png"},
     {u".BMP", u".JPG", u".GIF", u".PNG"},
     {u"Photo", u"Photo", u"Photo", u"Photo"}},
    {&SearchOptions::fileVideoMusic,
     {u".avi", u".mpeg", u".mp3", u".wma", u".wav"},
     {u".AVI", u".MPEG", u".MP3", u".WMA", u".WAV"},
     {u"Video", u"Video", u"Music", u"Music", u"Music"}},
};

// The label of the category's first suffix that name ends with; null when none fits.
const char16_t* acceptedLabel(const Category& category, const char16_t* name, bool matchCase) {
    const char16_t* const* suffixes = matchCase ? category.suffixes : category.upperSuffixes;
    for (int i = 0; i < kMostSuffixes && suffixes[i] != nullptr; ++i) {
        if (endsWithSuffix(name, suffixes[i])) return category.labels[i];
    }
    return nullptr;
}

void addFileRow(const WalkedFile& file, const char16_t* label, int32_t allFilesHit) {
    if (FileHit* hit = addRow(fileHits, file)) {
        copyText(hit->kindLabel, label);
        hit->allFilesHit = allFilesHit;
    }
}

}  // namespace

void searchFiles(const char16_t* root, char16_t* query) {
    SearchOptions& options = searchOptions;
    // "All Files" lists every file once, so it switches the other kinds off for good.
    if (options.fileAllFiles == 1) {
        options.fileWord = 0;
        options.fileExcel = 0;
        options.filePowerPoint = 0;
        options.filePhoto = 0;
        options.fileVideoMusic = 0;
        options.fileCustomType = 0;
    }
    const bool matchCase = options.matchCase != 0;
    if (!matchCase) {
        platform::upperInPlace(query);
        if (options.fileCustomType != 0) platform::upperInPlace(options.customTypeText);
    }
    walkIntoTable(root, fileHits, matchCase, [&](const WalkedFile& file) {
        if (!containsQuery(file.compared, query)) return;
        for (const Category& category : kCategories) {
            if (searchOptions.*category.option == 0 || fileHits.full()) continue;
            if (const char16_t* label = acceptedLabel(category, file.compared, matchCase)) addFileRow(file, label, 0);
        }
        if (searchOptions.fileAllFiles != 0) addFileRow(file, file.path, 1);
        if (searchOptions.fileCustomType != 0 && !fileHits.full() &&
            endsWithSuffix(file.compared, searchOptions.customTypeText)) {
            addFileRow(file, u"", 0);
        }
    });
}

}  // namespace quarrix
