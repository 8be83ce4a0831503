// Window styles, command identifiers and notification codes shared by the dialogs and their controls.
// The values are those the dialogs and their callers exchange, so that a receiver can tell them apart.
#pragma once

#include <cstdint>

typedef std::uint32_t DWORD;

// Window styles a dialog is built with (only the bits the dialogs of the program pass have an effect).
const DWORD WS_POPUP = 0x80000000u;
const DWORD WS_CHILD = 0x40000000u;
const DWORD WS_MINIMIZEBOX = 0x00020000u;
const DWORD WS_MAXIMIZEBOX = 0x00010000u;
const DWORD WS_VISIBLE = 0x10000000u;
const DWORD WS_CAPTION = 0x00C00000u;
const DWORD WS_BORDER = 0x00800000u;
const DWORD WS_DLGFRAME = 0x00400000u;
const DWORD WS_SYSMENU = 0x00080000u;
const DWORD WS_THICKFRAME = 0x00040000u;
const DWORD WS_TABSTOP = 0x00010000u;

// Command identifiers of the OK and Cancel commands.
const int IDOK = 1;
const int IDCANCEL = 2;

// Codes of the owner notifications (CNotifyEvent::m_code).
const int NOTIFY_CODE_CLICK = 0;          // CNotifyButton clicked
const int NOTIFY_CODE_SELCHANGE = 1;      // CNotifyCombo selection changed
const int NOTIFY_CODE_CHANGE = 0x300;     // CNotifyEdit text changed
const int NOTIFY_CODE_ENTER = 0x1000;     // Enter released in a CNotifyEdit

const int NOTIFY_CODE_HOVER = 1026;       // the pointer moved over a CFlatButton

// Message a CNumericEdit sends its parent after each validation (CUserMessageEvent::m_message).
const int WM_NUMERIC_EDIT_CHANGED = 0x464;
// Message a CColoredButton sends its parent after the user chose a colour.
const int WM_COLOR_CHOSEN = 1025;

// A colour as the dialogs keep it: 0x00BBGGRR.
typedef std::uint32_t COLORREF;
inline COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
inline int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
inline int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
inline int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }
