// The display-style model: choice sets, display groups and the context that lists them.
#include "model/RenderingContext.h"

// A mode other than BOOL_MODE or LIST_MODE falls back to BOOL_MODE. Current and applied both start
// at 0, so the first choice added is current and applied, with nothing changed.
CEntitySet::CEntitySet(int mode) : m_mode(CheckMode(mode)) {}

// The set owns its choices and deletes them here, because the vector only holds pointers.
CEntitySet::~CEntitySet() {
    if (!m_entities)
        return;
    for (int i = 0; i < m_entities->Size(); ++i)
        delete m_entities->Get(i);
}

// The list is made on the first choice. The choice is released to the list only when Add stored
// it; otherwise the unique_ptr deletes it.
void CEntitySet::AddEntity(int mask, const char* caption) {
    if (!m_entities)
        m_entities = std::make_unique<CVector_CEntity>();
    auto entity = std::make_unique<CEntity>(mask, caption);
    if (m_entities->Add(entity.get()))
        entity.release();
}

int CEntitySet::CountEntities() const { return m_entities ? m_entities->Size() : 0; }

CEntity* CEntitySet::GetEntity(int index) const { return m_entities ? m_entities->Get(index) : nullptr; }

CEntity* CEntitySet::GetCurrentEntity() const { return GetEntity(m_current); }

// Gives 0 when nothing is current: after a failed match or Flush (index -1), or before any choice
// is added.
int CEntitySet::GetCurrentEntityMask() const {
    CEntity* entity = GetCurrentEntity();
    return entity ? entity->GetMask() : 0;
}

// In extract mode every mask passed since the mode was set is ORed into one key, so nodes with
// styles 0x1 and 0x2 make the key 0x3, and only a choice with exactly 0x3 becomes current. Outside
// extract mode the given mask must match exactly. With no match the current index stays -1. With
// no choices at all nothing changes, not even the collected mask.
void CEntitySet::SetCurrentEntity(int mask) {
    if (!m_entities)
        return;
    m_current = -1;
    m_extractMask |= mask;
    int key = m_extractMode ? m_extractMask : mask;
    for (int i = 0; i < m_entities->Size(); ++i) {
        CEntity* entity = m_entities->Get(i);
        if (entity && entity->GetMask() == key) {
            m_current = i;
            return;
        }
    }
}

// Both positions become -1, so IsChanged gives 0 until a SetCurrentEntity finds a choice.
void CEntitySet::Flush() {
    m_current = -1;
    m_applied = -1;
    m_extractMask = 0;
}

// Each switch clears the collected mask, so an extraction starts from no values.
void CEntitySet::SetExtractMode(bool on) {
    m_extractMode = on;
    m_extractMask = 0;
}

CRenderingContextEntity::CRenderingContextEntity(int mask, const char* caption, int showModeMode, int styleMode,
                                                 int schemeMode)
    : m_group(new CEntity(mask, caption)),
      m_showModes(new CEntitySet(showModeMode)),
      m_styles(new CEntitySet(styleMode)),
      m_schemes(new CEntitySet(schemeMode)) {}

void CRenderingContextEntity::ApplyChanges() {
    m_showModes->ApplyChanges();
    m_styles->ApplyChanges();
    m_schemes->ApplyChanges();
}

void CRenderingContextEntity::CancelChanges() {
    m_showModes->CancelChanges();
    m_styles->CancelChanges();
    m_schemes->CancelChanges();
}

void CRenderingContextEntity::Flush() {
    m_showModes->Flush();
    m_styles->Flush();
    m_schemes->Flush();
}

void CRenderingContextEntity::SetExtractMode(bool on) {
    m_showModes->SetExtractMode(on);
    m_styles->SetExtractMode(on);
    m_schemes->SetExtractMode(on);
}

CRenderingContext::CRenderingContext() : m_entities(std::make_unique<CVector_CRenderingContextEntity>()) {}

// Groups are deleted here because the vector holds pointers only.
CRenderingContext::~CRenderingContext() {
    for (int i = 0; i < m_entities->Size(); ++i)
        delete m_entities->Get(i);
}

// Returns null, and deletes the group, when the list cannot store it. Otherwise the context owns
// the group, and the pointer is given back so that its choices can be added.
CRenderingContextEntity* CRenderingContext::CreateEntity(int mask, const char* caption, int showModeMode,
                                                         int styleMode, int schemeMode) {
    auto group = std::make_unique<CRenderingContextEntity>(mask, caption, showModeMode, styleMode, schemeMode);
    if (!m_entities->Add(group.get()))
        return nullptr;
    return group.release();
}

int CRenderingContext::CountEntities() const { return m_entities->Size(); }

CRenderingContextEntity* CRenderingContext::GetEntity(int index) const { return m_entities->Get(index); }

// Matches by a shared bit, in creation order. A mask of 0x30000 returns whichever group holding
// 0x10000 or 0x20000 was created first.
CRenderingContextEntity* CRenderingContext::GetEntityByMask(int mask) const {
    for (int i = 0; i < m_entities->Size(); ++i) {
        CRenderingContextEntity* group = m_entities->Get(i);
        if (group && (group->m_group->GetMask() & mask))
            return group;
    }
    return nullptr;
}

// An unknown group is ignored. Each of the three sets matches its own mask as SetCurrentEntity
// does, so the extract mode decides whether the mask must match exactly.
void CRenderingContext::SetGroup(int groupMask, int showMode, int style, int scheme, int disableShow) {
    CRenderingContextEntity* group = GetEntityByMask(groupMask);
    if (!group)
        return;
    group->GetShowModes()->SetCurrentEntity(showMode);
    group->GetStyles()->SetCurrentEntity(style);
    group->GetSchemes()->SetCurrentEntity(scheme);
    group->SetDisableShowMode(disableShow);
}

// ORs the masks of the groups where the show mode, style or scheme has a current index different
// from its applied one. Right after ApplyChanges or CancelChanges this gives 0.
int CRenderingContext::GetChangedGroupMask() const {
    int mask = 0;
    for (int i = 0; i < m_entities->Size(); ++i) {
        CRenderingContextEntity* group = m_entities->Get(i);
        if (group && group->IsChanged())
            mask |= group->m_group->GetMask();
    }
    return mask;
}

void CRenderingContext::ApplyChanges() {
    for (int i = 0; i < m_entities->Size(); ++i)
        if (CRenderingContextEntity* group = m_entities->Get(i))
            group->ApplyChanges();
}

void CRenderingContext::CancelChanges() {
    for (int i = 0; i < m_entities->Size(); ++i)
        if (CRenderingContextEntity* group = m_entities->Get(i))
            group->CancelChanges();
}

void CRenderingContext::Flush() {
    for (int i = 0; i < m_entities->Size(); ++i)
        if (CRenderingContextEntity* group = m_entities->Get(i))
            group->Flush();
}

void CRenderingContext::SetExtractMode(bool on) {
    for (int i = 0; i < m_entities->Size(); ++i)
        if (CRenderingContextEntity* group = m_entities->Get(i))
            group->SetExtractMode(on);
}
