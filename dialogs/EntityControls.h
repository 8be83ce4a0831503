// The two controls of a display style panel that edit one set of display choices (show modes, styles
// or colour schemes of a display group): a drop-down list for a list-mode set and a check box for a
// two-choice set (entity 0 off, entity 1 on). A choice of the user becomes the set's current entity
// at once; the controls then report the change.
#pragma once

#include <QCheckBox>
#include <QComboBox>

class CEntitySet;

class CEntityComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit CEntityComboBox(QWidget* parent = nullptr);
    // Binds the set and lists its entities' captions in set order, each with its entity as item data.
    void SetEntitySet(CEntitySet* set);
    CEntitySet* GetEntitySet() const { return m_pSet; }
    // Selects the item of the set's current entity; no selection when there is none.
    void UpdateFromSet();

Q_SIGNALS:
    // After the user chose an item (and the set took it).
    void choiceChanged();

private:
    CEntitySet* m_pSet = nullptr;
};

class CEntityCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CEntityCheckBox(QWidget* parent = nullptr);
    void SetEntitySet(CEntitySet* set) { m_pSet = set; }
    CEntitySet* GetEntitySet() const { return m_pSet; }
    // Ticked when the set's current entity is another than entity 0.
    void UpdateFromSet();

Q_SIGNALS:
    // After the user toggled the box, by mouse or keyboard (and the set took the choice).
    void choiceChanged();

private:
    CEntitySet* m_pSet = nullptr;
};
