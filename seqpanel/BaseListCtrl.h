// The owner-drawn grid both sequence windows show: a vertical stack of rows painted through a back
// buffer, scrolled by whole cells with its own two scroll bars, and turned into cell selections by
// rubber-band drags under three symbol selection modes and three area selection styles. It owns its
// rows and its display settings; derived grids add the mouse handling and the settings record.
#pragma once

#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

#include "model/Vector.h"
#include "seqpanel/BaseListElement.h"
#include "seqpanel/GridGeometry.h"
#include "seqpanel/ListElementProperties.h"

class CMolecule;
class QScrollBar;

// The window a grid reports to: its button states and status line.
class CListCtrlOwner {
public:
    // Marks changes as pending (false) or applied (true) in the owner's buttons.
    virtual void UpdateButtons(bool applied) = 0;
    virtual void SetStatusText(const char* text) = 0;
    // The owner as a window, for its Cancel command.
    virtual QWidget* GetOwnerWidget() = 0;

protected:
    ~CListCtrlOwner() = default;
};

class CBaseListCtrl : public QWidget {
    Q_OBJECT
public:
    static constexpr int CONTROL_ID = 32167;

    explicit CBaseListCtrl(QWidget* parent = nullptr);
    ~CBaseListCtrl() override;

    // Commits the marks of every row, shown or not, to the model's residue selection.
    virtual void Apply();
    // The Set operations remove every row first; null adds nothing.
    virtual void SetAlignment(CAlignment* alignment);
    virtual void SetAlignments(CVector_CAlignment* alignments);
    virtual void SetMolecule(CMolecule* molecule);
    virtual void SetMolecules(CVector_CNode* molecules);
    virtual CBaseListElement* AddAlignment(CAlignment* alignment);
    virtual void AddAlignments(CVector_CAlignment* alignments);
    virtual CBaseListElement* AddMolecule(CMolecule* molecule);
    virtual void AddMolecules(CVector_CNode* molecules);
    // Width of "W" and height of a line in the grid's font, stored in the settings.
    virtual int MeasureCellWidth();
    virtual int MeasureCellHeight();
    virtual CListCtrlOwner* GetNotifyOwner() = 0;

    // Deletes every row. Windows holding row pointers hear of it through rowsReplaced first.
    void RemoveAllRows();
    void AppendRow(CBaseListElement* row);
    int CountRows() const { return static_cast<int>(m_rows.size()); }
    CBaseListElement* GetRow(int index) const;
    // Puts the rows in the given order; it must hold exactly the grid's rows.
    bool ReorderRows(const std::vector<CBaseListElement*>& order);

    // Vertical scroll in lines (0 or negative) and horizontal scroll in columns; false out of range.
    bool SetRowOffset(int offset);
    int GetRowOffset() const;
    bool SetFirstColumn(int column);
    int GetFirstColumn() const { return m_nFirstColumn; }

    // Marks (3) or unmarks (1) every cell of the rows taking part in selection; returns their number.
    int SelectAll();
    int DeselectAll();
    int SetAllStates(int state);
    // Unmarks every row, shown or not.
    void ClearAllMarks();
    void SelectSequenceText(const char* text);
    // Highlights the cells of the residue (null: none), scrolls them into view and repaints at once.
    int HighlightResidue(CResidue* residue);
    bool HasVisibleRows() const;
    bool HasUserSelection() const;
    bool AllUserSelected() const;

    void SetShowCaptions(bool show);
    bool GetShowCaptions() const { return m_pSettings->GetShowCaptions(); }
    void SetSymbolSelectionMode(int mode) { m_pSettings->SetSymbolSelectionMode(mode); }
    int GetSymbolSelectionMode() const { return m_pSettings->GetSymbolSelectionMode(); }
    void SetAreaSelectionStyle(int style) { m_pSettings->SetAreaSelectionStyle(style); }
    int GetAreaSelectionStyle() const { return m_pSettings->GetAreaSelectionStyle(); }
    CListElementProperties* GetSettings() const { return m_pSettings.get(); }

    // Repaints the cells (the back buffer is redrawn); with relayout the rows (widest row, lines,
    // label width, tops) and the scroll bars are measured again first.
    void InvalidateCells(bool relayout = false);
    // Selects the cells of the client-pixel rectangle between two snapped corners.
    void SelectArea(int x0, int y0, int x1, int y1, int state);

    // What the grid's geometry is now (cell size, label width, client size, content size).
    CGridGeometry GetGeometry() const;
    int GetTotalLines() const { return m_nTotalLines; }
    int GetWidestRow() const { return m_nWidestRow; }
    QScrollBar* GetHorizontalBar() const { return m_pHBar; }
    QScrollBar* GetVerticalBar() const { return m_pVBar; }

Q_SIGNALS:
    // The rows are about to be deleted (a new scene): drop every pointer to them.
    void rowsReplaced();

protected:
    virtual void OnHScroll(int position);
    virtual void OnVScroll(int position);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

    // The rubber band of an area selection, shared by the derived grids' mouse handlers.
    void BeginBand(const QPoint& point);
    void MoveBand(const QPoint& point);
    void EndBand();
    bool IsDragging() const { return m_bDragging; }
    // Offers the point to the rows for a hover text and hands it to the owner's status line.
    void ShowHoverText(const QPoint& point);

    // Measures, lays the rows out from the vertical offset and sets the scroll bars.
    void UpdateLayout();
    // Each painted row's top from the vertical offset; rows that are not painted are put far below.
    void LayoutRows();

    std::unique_ptr<CListElementProperties> m_pSettings;
    std::vector<std::unique_ptr<CBaseListElement>> m_rows;
    QScrollBar* m_pHBar = nullptr;
    QScrollBar* m_pVBar = nullptr;
    int m_nAnchorX = -1, m_nAnchorY = -1;
    int m_nCurrentX = -1, m_nCurrentY = -1;
    bool m_bDragging = false;
    bool m_bLastMoveScrolled = false;
    int m_nFirstColumn = 0;
    int m_nWidestRow = 0;
    int m_nWidestRowPixels = 0;
    int m_nTotalLines = 0;

private:
    QRect CellArea() const;
    QRect BandRect(int x0, int y0, int x1, int y1) const;
    void RenderBuffer();

    QImage m_buffer;
    bool m_bBufferDirty = true;
    bool m_bInLayout = false;
};
