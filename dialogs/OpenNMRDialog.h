// The modal "Open NMR" dialog: a PDB file and whether to load all of its models or the one with a
// given structure number. It keeps the answers of the last OK between runs.
#pragma once

#include <QString>
#include <functional>

#include "app/controls/BaseDialog.h"

class CNotifyButton;
class CNotifyEdit;
class CNumericEdit;
class QFrame;
class QLabel;
class QPushButton;

class COpenNMRDialog : public CBaseDialog {
    Q_OBJECT
public:
    static constexpr int STRUCTURE_NUMBER_ID = 1025;
    static constexpr int LOAD_ALL_ID = 1026;
    static constexpr int BROWSE_ID = 1027;

    explicit COpenNMRDialog(QWidget* parent);
    ~COpenNMRDialog() override;

    bool GetLoadAll() const { return m_bLoadAll; }
    // Read from the controls while they exist, else the stored answers.
    int GetStructureNumber() const;
    QString GetFileName() const;

    // The file chooser of "Browse..." (tests answer without a window): returns the chosen path, or
    // an empty text when cancelled.
    std::function<QString(QWidget* parent)> m_chooseFile;

    // Builds the controls and shows the accepted answers (what a run starts with).
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    CNotifyButton* GetLoadAllRadio() const { return m_pLoadAll; }
    CNotifyButton* GetStructureRadio() const { return m_pStructure; }
    CNumericEdit* GetNumberField() const { return m_pNumber; }
    CNotifyEdit* GetPathEdit() const { return m_pPath; }

protected:
    bool OnNotify(QWidget* from, int id, int code) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetLoadAll(bool all);
    void ShowAnswers();
    void Layout();
    void DestroyControls();

    bool m_bLoadAll = true;
    int m_nStructureNumber = 1;
    QString m_strPath;
    bool m_bAcceptedLoadAll = true;
    int m_nAcceptedNumber = 1;
    QString m_strAcceptedPath;

    QFrame* m_pFrame = nullptr;
    CNotifyButton* m_pStructure = nullptr;
    CNumericEdit* m_pNumber = nullptr;
    CNotifyButton* m_pLoadAll = nullptr;
    QLabel* m_pFileLabel = nullptr;
    CNotifyEdit* m_pPath = nullptr;
    CNotifyButton* m_pBrowse = nullptr;
    QPushButton* m_pOK = nullptr;
    QPushButton* m_pCancel = nullptr;
};
