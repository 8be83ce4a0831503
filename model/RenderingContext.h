// The display-style model: for each display group, the show modes, styles and colour schemes the
// user may choose, which one is chosen now (current) and which one the scene has (applied).
#pragma once

#include <memory>

#include "model/Vector.h"

// One choice: a bit mask and the caption the dialogs show. The caption pointer is kept as given.
class CEntity {
public:
    CEntity(int mask, const char* caption) : m_mask(mask), m_caption(caption) {}
    int GetMask() const { return m_mask; }
    char* GetCaption() const { return const_cast<char*>(m_caption); }

    int m_mask;
    const char* m_caption;
};

// One set of choices with a current and an applied position, and an extract mode that collects
// the values of many nodes into one mask.
class CEntitySet {
public:
    static constexpr int BOOL_MODE = 1;
    static constexpr int LIST_MODE = 2;

    explicit CEntitySet(int mode);
    ~CEntitySet();
    CEntitySet(const CEntitySet&) = delete;
    CEntitySet& operator=(const CEntitySet&) = delete;

    static int CheckMode(int mode) { return (mode == BOOL_MODE || mode == LIST_MODE) ? mode : BOOL_MODE; }

    void AddEntity(int mask, const char* caption);
    int CountEntities() const;
    CEntity* GetEntity(int index) const;
    int GetMode() const { return m_mode; }

    CEntity* GetCurrentEntity() const;
    int GetCurrentEntityMask() const;
    void SetCurrentEntity(int mask);
    int GetCurrentIndex() const { return m_current; }
    int GetAppliedIndex() const { return m_applied; }

    void ApplyChanges() { m_applied = m_current; }
    void CancelChanges() { m_current = m_applied; }
    int IsChanged() const { return m_current != m_applied ? 1 : 0; }
    void Flush();
    void SetExtractMode(bool on);
    int GetExtractMask() const { return m_extractMask; }

private:
    int m_extractMask = 0;
    bool m_extractMode = false;
    int m_mode;
    std::unique_ptr<CVector_CEntity> m_entities;
    int m_current = 0;
    int m_applied = 0;
};

// One display group: its own mask and caption and its three sets of choices.
class CRenderingContextEntity {
public:
    CRenderingContextEntity(int mask, const char* caption, int showModeMode, int styleMode, int schemeMode);
    CRenderingContextEntity(const CRenderingContextEntity&) = delete;
    CRenderingContextEntity& operator=(const CRenderingContextEntity&) = delete;

    void AddShowMode(int mask, const char* caption) { m_showModes->AddEntity(mask, caption); }
    void AddStyle(int mask, const char* caption) { m_styles->AddEntity(mask, caption); }
    void AddScheme(int mask, const char* caption) { m_schemes->AddEntity(mask, caption); }

    CEntitySet* GetShowModes() const { return m_showModes.get(); }
    CEntitySet* GetStyles() const { return m_styles.get(); }
    CEntitySet* GetSchemes() const { return m_schemes.get(); }

    CEntity* GetCurrentShowMode() const { return m_showModes->GetCurrentEntity(); }
    CEntity* GetCurrentStyle() const { return m_styles->GetCurrentEntity(); }
    CEntity* GetCurrentScheme() const { return m_schemes->GetCurrentEntity(); }
    int GetCurrentShowModeMask() const { return m_showModes->GetCurrentEntityMask(); }
    int GetCurrentStyleMask() const { return m_styles->GetCurrentEntityMask(); }
    int GetCurrentSchemeMask() const { return m_schemes->GetCurrentEntityMask(); }
    int GetExtractShowModeMask() const { return m_showModes->GetExtractMask(); }
    int GetExtractStyleMask() const { return m_styles->GetExtractMask(); }
    int GetExtractSchemeMask() const { return m_schemes->GetExtractMask(); }

    int IsShowModeChanged() const { return m_showModes->IsChanged(); }
    int IsStyleChanged() const { return m_styles->IsChanged(); }
    int IsSchemeChanged() const { return m_schemes->IsChanged(); }
    int IsChanged() const { return (IsShowModeChanged() || IsStyleChanged() || IsSchemeChanged()) ? 1 : 0; }

    void ApplyChanges();
    void CancelChanges();
    void Flush();
    void SetExtractMode(bool on);

    int GetDisableShowMode() const { return m_disableShow; }
    void SetDisableShowMode(int value) { m_disableShow = value; }

    std::unique_ptr<CEntity> m_group; // the group's mask and caption
    std::unique_ptr<CEntitySet> m_showModes;
    std::unique_ptr<CEntitySet> m_styles;
    std::unique_ptr<CEntitySet> m_schemes;
    int m_disableShow = -1;
};

// The list of display groups of one context (the application's scene context, a molecule's own).
class CRenderingContext {
public:
    CRenderingContext();
    ~CRenderingContext();
    CRenderingContext(const CRenderingContext&) = delete;
    CRenderingContext& operator=(const CRenderingContext&) = delete;

    CRenderingContextEntity* CreateEntity(int mask, const char* caption, int showModeMode, int styleMode,
                                          int schemeMode);
    int CountEntities() const;
    CRenderingContextEntity* GetEntity(int index) const;
    // The first group whose mask shares a bit with mask.
    CRenderingContextEntity* GetEntityByMask(int mask) const;
    void SetGroup(int groupMask, int showMode, int style, int scheme, int disableShow);
    int GetChangedGroupMask() const;

    void ApplyChanges();
    void CancelChanges();
    void Flush();
    void SetExtractMode(bool on);

    std::unique_ptr<CVector_CRenderingContextEntity> m_entities;
};
