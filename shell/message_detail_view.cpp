#include "shell/message_detail_view.h"

#include "mail/message_body.h"
#include "mail/message_hits.h"
#include "resources/resource_ids.h"
#include "shell/dialog_layout.h"
#include "shell/email_rows.h"

namespace quarrix {

namespace {

void showTexts(platform::Window view) {
    const MessageDetail& detail = messageDetails[selectedMessage];
    platform::setControlText(platform::dialogItem(view, kDetailSender), detail.sender);
    platform::setControlText(platform::dialogItem(view, kDetailSubject), detail.subject);
    platform::setControlText(platform::dialogItem(view, kDetailTime), detail.timeText);
    platform::setControlText(platform::dialogItem(view, kDetailBody), messageBody);
}

bool messageDetailProcedure(platform::Window view, const platform::DialogEvent& event) {
    using platform::DialogEventKind;
    switch (event.kind) {
    case DialogEventKind::Initialise:
        showTexts(view);
        commonDialogSetup(view);
        return true;
    case DialogEventKind::SizeChanged:
        applyCurrentLayout(view, kMessageDetailLayouts);
        return true;
    case DialogEventKind::Command:
        if (event.id != kCommandOk) return false;
        platform::endDialog(view, kCommandOk);
        return true;
    default:
        return false;
    }
}

}  // namespace

void showMessage(platform::Window owner, int index) {
    if (index < 0 || index >= messageHitCount) return;
    readMessageBody(index);
    openDialog(kMessageDetailLayouts, owner, messageDetailProcedure);
}

}  // namespace quarrix
