// The wait dialog: starts the worker, shows its progress, forwards Cancel, ends when the worker ends.
#include "app/tasks/WaitDialog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QThread>

#include "app/tasks/ProgressCtrlEx.h"
#include "app/tasks/WaitThread.h"
#include "basekit/ProcessControl.h"

int CWaitDialog::s_nRunning = 0;

namespace {
const int DIALOG_WIDTH = 200;
const int DIALOG_HEIGHT = 105;
}  // namespace

CWaitDialog::CWaitDialog(QWidget* parent) : CBaseDialog("Wait please...", true, false, 0, parent) {}

CWaitDialog::~CWaitDialog() {
    if (m_pThread) {
        if (m_pTask) m_pTask->Stop();
        m_pThread->Join();
    }
}

void CWaitDialog::SetProcess(CProcessControl* task) {
    if (m_bRunning) return;
    m_pTask = task;
    if (!m_pTask) return;
    m_pTask->SetProcessListener(this);
    // The stop of an earlier run goes now: a Cancel from here on, also one the worker has not yet
    // started for, ends this run.
    m_pTask->ResetStop();
}

int CWaitDialog::DoModal() {
    if (s_nRunning > 0) return RUN_REFUSED;
    ++s_nRunning;
    m_bRunning = true;
    m_bWorkerDone = false;
    m_strWorkerError.clear();
    {
        std::lock_guard<std::mutex> lock(m_progressMutex);
        m_bProgressPosted = false;
        m_bPendingText = false;
    }
    int result = CBaseDialog::DoModal();
    // The modal loop ends on the worker's message; should it have been ended otherwise (the
    // application quitting), the task is asked to stop and the worker is waited for, serving the
    // calls it may still make on this thread.
    if (m_pThread && !m_pThread->IsFinished()) {
        if (m_pTask) m_pTask->Stop();
        while (!m_pThread->IsFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    if (m_pThread) {
        m_pThread->Join();
        m_strWorkerError = m_pThread->GetExceptionText();
        m_pThread.reset();
    }
    // Progress merged after the last delivery is of no use once the run has ended.
    {
        std::lock_guard<std::mutex> lock(m_progressMutex);
        m_bPendingText = false;
    }
    m_bRunning = false;
    --s_nRunning;
    return result;
}

bool CWaitDialog::OnInitDialog() {
    MoveTo(0, 0, DIALOG_WIDTH, DIALOG_HEIGHT, true);
    if (!m_pBar) m_pBar = new CProgressCtrlEx(this);
    m_pBar->setValue(m_nLastPercent);
    if (!m_pText) m_pText = new QLabel(this);
    m_pText->setText(QStringLiteral("Loading..."));
    if (!m_pCancel) {
        m_pCancel = new QPushButton(QStringLiteral("Cancel"), this);
        m_pCancel->setAutoDefault(false);
        connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCommand(CANCEL_BUTTON_ID); });
    }
    CenterOnScreen();
    Layout();
    m_pThread = std::make_unique<CWaitThread>(m_pTask, this);
    m_pThread->Start();
    return true;
}

void CWaitDialog::CenterOnScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void CWaitDialog::Layout() {
    int width = this->width();
    m_pText->setGeometry(10, 3, width - 20, 15);
    m_pBar->setGeometry(10, 21, width - 20, 25);
    m_pCancel->setGeometry(width / 2 - 37, 51, 75, 24);
}

bool CWaitDialog::OnCommand(int id) {
    if (id == CANCEL_BUTTON_ID) {
        if (m_pTask && m_bRunning && !m_bWorkerDone) m_pTask->Stop();
        return true;
    }
    return CBaseDialog::OnCommand(id);
}

void CWaitDialog::OnCancel() {
    if (m_bRunning && !m_bWorkerDone) {
        OnCommand(CANCEL_BUTTON_ID);
        return;
    }
    CBaseDialog::OnCancel();
}

void CWaitDialog::PostWorkerFinished() {
    QMetaObject::invokeMethod(this, [this] { OnWorkerFinished(); }, Qt::QueuedConnection);
}

void CWaitDialog::OnWorkerFinished() {
    m_bWorkerDone = true;
    EndDialog(IDCANCEL);
}

int CWaitDialog::OnProgress(const char* text, int percent) {
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(m_progressMutex);
        m_nPendingPercent = percent;
        if (text) {
            m_strPendingText = text;
            m_bPendingText = true;
        }
        post = !m_bProgressPosted;
        m_bProgressPosted = true;
    }
    if (post) QMetaObject::invokeMethod(this, [this] { DeliverProgress(); }, Qt::QueuedConnection);
    return 0;
}

void CWaitDialog::DeliverProgress() {
    std::string text;
    bool hasText;
    int percent;
    {
        std::lock_guard<std::mutex> lock(m_progressMutex);
        m_bProgressPosted = false;
        hasText = m_bPendingText;
        m_bPendingText = false;
        text.swap(m_strPendingText);
        percent = m_nPendingPercent;
    }
    SetProgress(percent);
    if (hasText) SetText(text.c_str());
}

void CWaitDialog::SetProgress(int percent) {
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    m_nLastPercent = percent;
    if (m_pBar) m_pBar->setValue(percent);
}

void CWaitDialog::SetText(const char* text) {
    if (!text || !m_pText) return;
    QString value = QString::fromUtf8(text);
    if (m_pText->text() != value) m_pText->setText(value);
}

QString CWaitDialog::GetText() const {
    return m_pText ? m_pText->text() : QString();
}
