#include "shell/user_manual.h"

#include "core/fixed_text.h"
#include "platform/filesystem.h"
#include "platform/shellexec.h"
#include "shell/menu_dialogs.h"

namespace quarrix {

char16_t userManualPath[kUserManualPathUnits];

namespace {

constexpr const char16_t* kManualName = u"\\Quarrix_user_manual.htm";

}  // namespace

bool makeUserManualPath(const char16_t* programFile) {
    emptyText(userManualPath);
    std::size_t cut = textLength(programFile);
    while (cut > 0 && programFile[cut - 1] != u'\\') --cut;
    if (cut == 0) return false;
    const std::size_t folderLength = cut - 1;  // without the last backslash
    // A manual path that would not fit is not opened: a cut path names another file.
    if (folderLength + textLength(kManualName) >= kUserManualPathUnits) return false;
    for (std::size_t i = 0; i < folderLength; ++i) userManualPath[i] = programFile[i];
    userManualPath[folderLength] = 0;
    appendText(userManualPath, kManualName);
    return true;
}

void openUserManual() {
    char16_t programFile[platform::kMaxPathUnits];
    platform::moduleFileName(programFile, platform::kMaxPathUnits);
    if (!makeUserManualPath(programFile)) return;
    platform::shellExecute(nullptr, u"open", userManualPath, u"\\Windows\\fexplore.exe", nullptr, platform::kShowNormal);
}

}  // namespace quarrix
