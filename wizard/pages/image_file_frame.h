#pragma once
// The image-file page: the log of copying a disk into an image file, line by line as the
// copy goes, and a button that saves the log as a text file once the copy has ended.
#include "appframe/controls/buttons.h"
#include "appframe/controls/panels.h"
#include "appframe/forms/control_rows.h"
#include "wizard/pages/custom_qv_frame.h"

#include <QPlainTextEdit>
#include <QPointer>

namespace XQV {

class TXQVImageFileFrm : public TXCustomQVFrame {
    X_OBJECT(TXQVImageFileFrm, TXCustomQVFrame)
public:
    const XLoom::TXControlRows& Rows() const { return rows_; }

    XLoom::TXGroupBox* StatusGroupBox() const { return statusGroupBox_; }
    QPlainTextEdit* StatusLog() const { return statusLog_; }
    XLoom::TXButton* SaveLogBtn() const { return saveLogBtn_; }
    // The log's lines as they are saved.
    QStringList LogLines() const;
    // The save dialog's filter: text files, then all files.
    QString SaveLogFilter() const;

    // A TXQVDialogInitPageDataSaveAspect enables saving the log with its flag (not while the
    // copy runs).
    void InitData(XCore::IXNotification* notification) override;
    // The log's notifications, subscribed at the view gear: TXLogClearAspect empties the
    // log, TXLogStringAspect adds its line.
    void LogNotification(XCore::IXNotification* notification);
    // Asks for a file (never on the disk being copied) and saves the log there as UTF-8
    // with a byte-order mark; a file that cannot be written is reported, and an existing
    // file is then left as it was.
    void SaveLogBtnClick();

protected:
    using TXCustomQVFrame::TXCustomQVFrame;
    void InitializeFrame() override;
    void InitializeLg() override;

private:
    XLoom::TXControlRows rows_{this};
    QPointer<XLoom::TXGroupBox> statusGroupBox_;
    QPointer<QPlainTextEdit> statusLog_;
    QPointer<XLoom::TXButton> saveLogBtn_;
};

} // namespace XQV
