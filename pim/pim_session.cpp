/*
 * Owns the single store session; pimApplication lends out a pointer that the next pimLogon or
 * pimLogoff invalidates.
 */
#include "pim/pim_session.h"

#include <memory>

namespace quarrix {

namespace {
std::unique_ptr<platform::IPOutlookApp> application;
}

bool pimLogon() {
    pimLogoff();
    std::unique_ptr<platform::IPOutlookApp> created = platform::createOutlookApp();
    if (created == nullptr || !created->Logon()) return false;
    // Kept only after Logon succeeds, so pimApplication stays null after a failed attempt.
    application = std::move(created);
    return true;
}

void pimLogoff() {
    if (application != nullptr) application->Logoff();
    application.reset();
}

platform::IPOutlookApp* pimApplication() { return application.get(); }

}  // namespace quarrix
