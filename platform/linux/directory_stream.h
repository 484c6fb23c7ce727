// An open directory stream (opendir, fdopendir), closed once whichever way its reader leaves;
// moved, never copied.
#pragma once

#include <dirent.h>

#include "platform/owners.h"

namespace platform::linux_host {

struct DirectoryCloser {
    void operator()(DIR* stream) const { ::closedir(stream); }
};
using DirectoryStream = Owner<DIR, DirectoryCloser>;

}  // namespace platform::linux_host
