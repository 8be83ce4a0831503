// Display-choice controls bound to an entity set.
#include "dialogs/EntityControls.h"

#include "model/RenderingContext.h"

// Binds a drop-down list or a check box to one entity set in both directions: a user's choice
// becomes the set's current entity (by that entity's mask), and then choiceChanged is emitted.
// UpdateFromSet goes the other way and makes the control show the set's current entity. The list
// stores each entity pointer as item data, so it finds the current item by pointer, not by
// caption.
CEntityComboBox::CEntityComboBox(QWidget* parent) : QComboBox(parent) {
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        auto* entity = static_cast<CEntity*>(itemData(index).value<void*>());
        if (m_pSet && entity)
            m_pSet->SetCurrentEntity(entity->GetMask());
        Q_EMIT choiceChanged();
    });
}

void CEntityComboBox::SetEntitySet(CEntitySet* set) {
    m_pSet = set;
    clear();
    for (int i = 0; set && i < set->CountEntities(); ++i) {
        CEntity* entity = set->GetEntity(i);
        const char* caption = entity ? entity->GetCaption() : nullptr;
        addItem(QString::fromUtf8(caption ? caption : ""), QVariant::fromValue(static_cast<void*>(entity)));
    }
    UpdateFromSet();
}

void CEntityComboBox::UpdateFromSet() {
    CEntity* current = m_pSet ? m_pSet->GetCurrentEntity() : nullptr;
    int index = -1;
    // If one entity appears in several items, the last match wins; with no match the index stays
    // -1 and nothing is selected.
    for (int i = 0; current && i < count(); ++i)
        if (itemData(i).value<void*>() == current)
            index = i;
    setCurrentIndex(index);
}

CEntityCheckBox::CEntityCheckBox(QWidget* parent) : QCheckBox(parent) {
    // clicked comes from the mouse and from the keyboard's space bar alike.
    connect(this, &QCheckBox::clicked, this, [this](bool on) {
        if (m_pSet && m_pSet->CountEntities() > 0) {
            CEntity* entity = m_pSet->GetEntity(on ? 1 : 0);
            if (entity)
                m_pSet->SetCurrentEntity(entity->GetMask());
        }
        Q_EMIT choiceChanged();
    });
}

void CEntityCheckBox::UpdateFromSet() {
    CEntity* current = m_pSet ? m_pSet->GetCurrentEntity() : nullptr;
    setChecked(current && m_pSet->CountEntities() > 0 && current != m_pSet->GetEntity(0));
}
