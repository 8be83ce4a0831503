// Message boxes on screen, or into the sink a test has set.
#include "app/controls/MessageSink.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTextBoundaryFinder>
#include <QTextDocument>

#include <utility>

namespace {
CMessageSink& Sink() {
    static CMessageSink sink;
    return sink;
}

constexpr QChar ZERO_WIDTH_SPACE(0x200B);

// Runs without a blank up to this many characters fit on a line of any box (a box is several
// hundred pixels wide); longer ones, paths mostly, are the ones that may not.
constexpr qsizetype LONGEST_UNBROKEN_RUN = 60;

// The text with a zero-width space, a break opportunity that shows nothing, between each two
// characters (grapheme clusters: a combining mark or a surrogate pair stays whole) of every run
// without a blank that is longer than LONGEST_UNBROKEN_RUN, so that the box's line breaking may
// break it anywhere.
QString BreakableText(const QString& text) {
    // Rich text (the sequence editor's help table) is laid out by its own markup and keeps its tags whole.
    if (Qt::mightBeRichText(text))
        return text;
    QString shown;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text.at(i).isSpace())
            continue;
        const QString run = text.mid(runStart, i - runStart);
        if (run.size() > LONGEST_UNBROKEN_RUN) {
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, run);
            qsizetype from = 0;
            for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary()) {
                if (from > 0)
                    shown += ZERO_WIDTH_SPACE;
                shown += run.mid(from, at - from);
                from = at;
            }
        } else {
            shown += run;
        }
        if (i < text.size())
            shown += text.at(i);
        runStart = i + 1;
    }
    return shown;
}

// A box whose text, selected and copied, is the message's: a name copied from it names the file,
// without the break opportunities added for the screen. The text is selectable with the mouse; a
// piece of it that comes to the clipboard while the box is open is put back without them.
class CMessageBox : public QMessageBox {
public:
    CMessageBox(Icon icon, const QString& caption, const QString& text, StandardButtons buttons, QWidget* parent)
        : QMessageBox(icon, caption, BreakableText(text), buttons, parent) {
#if QT_CONFIG(clipboard)
        QClipboard* clipboard = QGuiApplication::clipboard();
        connect(clipboard, &QClipboard::dataChanged, this, [clipboard, text] {
            const QString copied = clipboard->text();
            if (!copied.contains(ZERO_WIDTH_SPACE))
                return;
            const QString plain = QString(copied).remove(ZERO_WIDTH_SPACE);
            if (text.contains(plain))
                clipboard->setText(plain);
        });
#endif
    }
};
} // namespace

CMessageSink SetMessageSink(CMessageSink sink) { return std::exchange(Sink(), std::move(sink)); }

QMessageBox::StandardButton DefaultAnswer(const CMessage& message) {
    if (message.defaultButton != QMessageBox::NoButton)
        return message.defaultButton;
    if (message.buttons & QMessageBox::Ok)
        return QMessageBox::Ok;
    for (unsigned bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1)
        if (message.buttons & bit)
            return static_cast<QMessageBox::StandardButton>(bit);
    return QMessageBox::NoButton;
}

QMessageBox::StandardButton ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) {
    CMessage message{icon, caption, text, buttons, defaultButton};
    if (Sink())
        return Sink()(message);
    return static_cast<QMessageBox::StandardButton>(CreateMessageBox(parent, message)->exec());
}

std::unique_ptr<QMessageBox> CreateMessageBox(QWidget* parent, const CMessage& message) {
    auto box = std::make_unique<CMessageBox>(message.icon, message.caption, message.text, message.buttons, parent);
    if (message.defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(message.defaultButton);
    return box;
}
