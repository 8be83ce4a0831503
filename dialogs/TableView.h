// The table view, the lower pane of the main window: the items of a CTablePane (the application
// puts the property table of the picked atom or residue there) on a plain background, with scroll
// bars that step by a tenth of the pane and page by the whole pane.
#pragma once
#include <QAbstractScrollArea>

#include "dialogs/TablePane.h"

class CTableView : public QAbstractScrollArea, public CTableOwner {
    Q_OBJECT
public:
    explicit CTableView(QWidget* parent = nullptr);
    ~CTableView() override;

    // Takes the table (null is ignored).
    void AddTable(CTable* table);
    void DeleteAllItems();
    // Redraws the whole pane at once.
    void Refresh();
    void SetBackgroundColor(COLORREF colour);
    // Take effect at the next redraw.
    void SetHorizontalMargin(int margin) { m_Pane.m_nHorizontalMargin = margin; }
    void SetVerticalMargin(int margin) { m_Pane.m_nVerticalMargin = margin; }

    // The view's height (frame included) at which a table of the rows in the font shows every row
    // without a vertical bar, with the margins as they are set now.
    int HeightToShowRows(int rows, const QFont& font) const;

    int GetClientWidth() const override;
    const CTablePane& GetPane() const { return m_Pane; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Ranges and steps of both bars from the content the last drawing measured.
    void UpdateScrollBars();

    CTablePane m_Pane;
};
