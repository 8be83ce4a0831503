// The modeless "Options" window of the view: model scale (the camera distance), detail level, rotation
// and scaling speed, and the background colour. It holds the values as texts; on OK the application
// reads them back and applies them to the document and the view.
#pragma once

#include <QString>

#include "app/controls/BaseDialog.h"
#include "app/document/DisplayPropertiesListener.h"
#include "app/document/OptionsHost.h"

class CColoredButton;
class QLineEdit;

class COptionsDialog : public CBaseDialog {
    Q_OBJECT
public:
    static constexpr int ID_MODEL_SCALE = 1073;
    static constexpr int ID_DETAIL_LEVEL = 1074;
    static constexpr int ID_ROTATION_SPEED = 1075;
    static constexpr int ID_SCALING_SPEED = 1076;
    static constexpr int ID_BACKGROUND = 1072;

    explicit COptionsDialog(QWidget* parent);

    // The application that applies the values on OK (either may be null).
    void SetApp(COptionsHost* host, CDisplayPropertiesListener* listener) {
        m_pHost = host;
        m_pListener = listener;
    }

    // Each text setter stores its text ("%d" or "%.2f") as the one in force and then shows all four
    // texts in their fields.
    void SetBackgroundColor(COLORREF color);
    void SetDetailLevel(int level);
    void SetModelScale(double scale);
    void SetRotationSpeed(double speed);
    void SetScalingSpeed(double speed);

    // The values as the last OK (or setter) left them; a text that is no number reads as 0.
    COLORREF GetBackgroundColor() const;
    int GetDetailLevel() const;
    double GetModelScale() const;
    double GetRotationSpeed() const;
    double GetScalingSpeed() const;

    QLineEdit* GetEdit(int id) const;
    CColoredButton* GetColorButton() const { return m_pBackground; }

    // OK takes the fields' texts when the view can use them (else it says why and stays open), hides
    // the window and has the application apply them; Cancel hides it and puts back the texts in force
    // (those of the setters and the last OK), so that a cancelled text neither shows at the next
    // opening nor comes into force at the next OK. The colour chosen stays.
    void OnOK() override;
    void OnCancel() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum { FIELD_COUNT = 4 };
    void ShowTexts();
    void SetText(int field, const QString& text);
    void OnTextEdited(int field);

    COptionsHost* m_pHost = nullptr;
    CDisplayPropertiesListener* m_pListener = nullptr;
    // Detail level, model scale, rotation speed, scaling speed (the order of COptionsDialogRules): as
    // typed, and as in force.
    QString m_strText[FIELD_COUNT];
    QString m_strInForce[FIELD_COUNT];
    QLineEdit* m_pEdit[FIELD_COUNT] = {};
    CColoredButton* m_pBackground = nullptr;
};
