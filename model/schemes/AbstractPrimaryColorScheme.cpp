// The base colour rule of the primary schemes, their colour tables and their registry.
#include "model/schemes/AbstractPrimaryColorScheme.h"

#include "model/align/AlignmentStore.h"
#include "model/align/ResidueProperties.h"
#include "model/schemes/ClustalColorScheme.h"
#include "model/schemes/PaletteColorSchemes.h"
#include "model/schemes/PositionColorSchemes.h"
#include "model/schemes/PropertyColorScheme.h"
#include "model/schemes/ScaleColorSchemes.h"

// Null until InitStatic builds it and again after DestroyStatic; every static accessor below
// checks it before use.
CColorSchemeRegistry<CAbstractPrimaryColorScheme>* CAbstractPrimaryColorScheme::m_vColorSchemes = nullptr;

// The colour table is recomputed first, so ApplyToAlignment works with the current colours.
void CAbstractPrimaryColorScheme::Update() {
    UpdateColors();
    ApplyToAlignment();
}

// Only the symbol's low byte is read and the row argument is ignored; the default colour is
// returned when there is no store, the symbol's frequency in the column is below m_threshold, the
// symbol has no index from 0 to 19, or the table holds fewer than 20 colours.
ColorWord CAbstractPrimaryColorScheme::GetColor(const CAlignmentStore* store, int symbol, int, int column) {
    const char ch = static_cast<char>(symbol & 0xFF);
    if (!CheckThreshold(store, ch, column)) return m_defaultColor;
    const int index = GetAAIndex(ch);
    if (index < 0 || index >= 20 || m_colors.size() < 20) return m_defaultColor;
    return m_colors[static_cast<size_t>(index)];
}

ColorWord CAbstractPrimaryColorScheme::MakeColor(float, float, float) { return m_defaultColor; }

bool CAbstractPrimaryColorScheme::CheckThreshold(const CAlignmentStore* store, char symbol, int column) const {
    if (!store) return false;
    return store->GetFreq(column, symbol) >= m_threshold;
}

void CAbstractPrimaryColorScheme::InitColors(const float* values, float minimum, float maximum) {
    // values must hold at least 20 numbers, one per residue index from GetAAIndex.
    m_colors.assign(20, 0);
    for (size_t i = 0; i < 20; ++i) m_colors[i] = MakeColor(values[i], minimum, maximum);
}

// colors must hold at least 20 words; they are copied into the table.
void CAbstractPrimaryColorScheme::InitColors(const ColorWord* colors) { m_colors.assign(colors, colors + 20); }

ColorWord CAbstractPrimaryColorScheme::ScaleColor(float value, float minimum, float maximum, EChannel red,
                                                  EChannel green, EChannel blue) {
    // t runs from 0 at minimum to 255 at maximum and u the other way: with minimum 0, maximum 10
    // and value 5 both are 127.5, and each channel takes 127.
    const float t = 255.0f * (value - minimum) / (maximum - minimum);
    const float u = 255.0f - t;
    auto channel = [&](EChannel which) -> ColorWord {
        const float v = which == CHANNEL_T ? t : which == CHANNEL_U ? u : 0.0f;
        return static_cast<ColorWord>(static_cast<int>(v)) & 0xFF;
    };
    // Red goes to the low byte and blue to bits 16 to 23, giving the 0x00BBGGRR word; a channel
    // set to neither CHANNEL_T nor CHANNEL_U is 0.
    return channel(red) | (channel(green) << 8) | (channel(blue) << 16);
}

// ---- registry

void CAbstractPrimaryColorScheme::InitStatic() {
    // A second call does nothing while the registry exists, so the schemes are never added twice.
    if (m_vColorSchemes) return;
    // The registry gets 17 names; nine schemes are then added one by one and a property scheme for
    // each of eight properties, 17 schemes in all.
    m_vColorSchemes = new CColorSchemeRegistry<CAbstractPrimaryColorScheme>(
        {"Aliphatic property", "Hydrophobicity", "Positive property", "Turn", "Aromatic property", "Helix",
         "Small property", "Zappo", "Buried", "Charge property", "Negative property", "Polar property", "Taylor",
         "ClustalX", "Strand", "Proline property", "Simple gap scheme"});
    AddColorScheme(std::make_unique<CSimpleGapColorScheme>());
    AddColorScheme(std::make_unique<CStrandColorScheme>());
    AddColorScheme(std::make_unique<CBuriedColorScheme>());
    AddColorScheme(std::make_unique<CTurnColorScheme>());
    AddColorScheme(std::make_unique<CHelixColorScheme>());
    AddColorScheme(std::make_unique<CClustalColorScheme>());
    AddColorScheme(std::make_unique<CHydrophobicityColorScheme>());
    AddColorScheme(std::make_unique<CZappoColorScheme>());
    AddColorScheme(std::make_unique<CTaylorColorScheme>());
    for (const char* property : {CResidueProperties::POLAR, CResidueProperties::ALIPHATIC, CResidueProperties::AROMATIC,
                                 CResidueProperties::CHARGE, CResidueProperties::NEGATIVE, CResidueProperties::POSITIVE,
                                 CResidueProperties::PROLINE, CResidueProperties::SMALL})
        AddColorScheme(std::make_unique<CPropertyColorScheme>(property));
}

void CAbstractPrimaryColorScheme::AddColorScheme(std::unique_ptr<CAbstractPrimaryColorScheme> scheme) {
    // Without a registry the scheme is not stored and is destroyed with the parameter when the
    // call returns.
    if (m_vColorSchemes) m_vColorSchemes->Add(std::move(scheme));
}

void CAbstractPrimaryColorScheme::DestroyStatic() {
    // Reset to null so that a later InitStatic builds the registry again.
    delete m_vColorSchemes;
    m_vColorSchemes = nullptr;
}

// Null when no registry exists, whatever the name.
CAbstractPrimaryColorScheme* CAbstractPrimaryColorScheme::GetColorScheme(const char* name) {
    return m_vColorSchemes ? m_vColorSchemes->Find(name) : nullptr;
}

// Starts the walk that GetNextColorScheme continues; without a registry it does nothing and
// GetNextColorScheme returns null.
void CAbstractPrimaryColorScheme::SetFirstColorScheme() {
    if (m_vColorSchemes) m_vColorSchemes->First();
}

CAbstractPrimaryColorScheme* CAbstractPrimaryColorScheme::GetNextColorScheme() {
    return m_vColorSchemes ? m_vColorSchemes->Next() : nullptr;
}
