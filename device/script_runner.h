// Runs an automation script on the open dialogs: each line acts on the top dialog, and the
// dialogs it opens run under the same script.
#pragma once

#include <cstdio>
#include <string>

#include "platform/qt/host.h"

namespace device {

class ScriptRunner : public platform::host::ModalDriver {
public:
    // Reads the script from file (not owned); lines are read as they are needed.
    explicit ScriptRunner(std::FILE* file) : file_(file) {}

    // Performs lines until the dialog has ended; at the end of the script ends the dialog
    // as its OK button would.
    void runWhileOpen(platform::Window dialog) override;

    // After the program has ended: any line left that would act on a dialog is an error.
    void finish();

private:
    bool nextLine(std::string& line);
    void perform(const std::string& line);
    [[noreturn]] void fail(const std::string& reason) const;

    std::FILE* file_;
    int lineNumber_ = 0;
    bool atEnd_ = false;
};

}  // namespace device
