/*
 * Enforces character limits counted in code points. CodePointCount and LeftCodePoints treat a
 * valid surrogate pair as one character. LimitInsertion finds the part that a change from Old to
 * New inserted and cuts only that part. The validator applies LimitInsertion to each change of a
 * single-line edit, using the text it last saw. The memo cuts typed keys, input-method commits and
 * pasted or dropped text to the room left after the selection is replaced.
 */
#include "text_limit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include <algorithm>

int CodePointCount(const QString& Text)
{
    int Count = 0;
    for (int i = 0; i < Text.size(); ++i) {
        // A high surrogate with no low surrogate after it counts as a character of its own.
        if (Text.at(i).isHighSurrogate() && i + 1 < Text.size() && Text.at(i + 1).isLowSurrogate())
            ++i;
        ++Count;
    }
    return Count;
}

QString LeftCodePoints(const QString& Text, int Count)
{
    int i = 0;
    for (int n = 0; n < Count && i < Text.size(); ++n) {
        if (Text.at(i).isHighSurrogate() && i + 1 < Text.size() && Text.at(i + 1).isLowSurrogate())
            ++i;
        ++i;
    }
    return Text.left(i);
}

std::optional<TLimitedText> LimitInsertion(const QString& Old, const QString& New, int Limit)
{
    const int NewCount = CodePointCount(New);
    // A deletion, or a change that does not grow the count, always stands, so a field that is
    // already over the limit can still be shortened.
    if (NewCount <= Limit || NewCount <= CodePointCount(Old))
        return std::nullopt;
    // Common beginning and end, not splitting a surrogate pair.
    const int Shorter = static_cast<int>(std::min(Old.size(), New.size()));
    int Prefix = 0;
    while (Prefix < Shorter && Old.at(Prefix) == New.at(Prefix))
        ++Prefix;
    // Backing off one unit keeps a surrogate pair whole, so the common beginning never ends
    // between a high and a low surrogate.
    if (Prefix > 0 && Prefix < New.size() && New.at(Prefix).isLowSurrogate())
        --Prefix;
    int Suffix = 0;
    // Bounding Suffix by Shorter - Prefix keeps the common end from overlapping the common
    // beginning in either string.
    while (Suffix < Shorter - Prefix
           && Old.at(Old.size() - 1 - Suffix) == New.at(New.size() - 1 - Suffix))
        ++Suffix;
    if (Suffix > 0 && New.at(New.size() - Suffix).isLowSurrogate())
        --Suffix;
    const QString Head = New.left(Prefix);
    const QString Tail = New.right(Suffix);
    const QString Inserted = New.mid(Prefix, New.size() - Prefix - Suffix);
    // For example, with Limit 5, Old "abcd" and New "abXYZcd": Prefix is 2, Suffix is 2, Inserted
    // is "XYZ" and Room is 5-2-2 = 1, so the result is "abXcd" with the cursor at 3.
    const int Room = std::max(0, Limit - CodePointCount(Head) - CodePointCount(Tail));
    const QString Kept = LeftCodePoints(Inserted, Room);
    return TLimitedText{Head + Kept + Tail, static_cast<int>(Head.size() + Kept.size())};
}

TCharLimitValidator::TCharLimitValidator(int Limit, QObject* Parent)
    : QValidator(Parent)
    , Limit(Limit)
{
}

QValidator::State TCharLimitValidator::validate(QString& Input, int& Pos) const
{
    // Last must hold the text from before this change. It is updated after every call, even when
    // nothing is cut, so the next comparison starts from what the edit now holds. The result is
    // always Acceptable, because overflow is cut rather than rejected.
    if (const std::optional<TLimitedText> Cut = LimitInsertion(Last, Input, Limit)) {
        Input = Cut->Text;
        Pos = Cut->Cursor;
    }
    Last = Input;
    return Acceptable;
}

TLimitedMemo::TLimitedMemo(int Limit, QWidget* Parent)
    : QPlainTextEdit(Parent)
    , Limit(Limit)
{
}

int TLimitedMemo::Room() const
{
    const QTextCursor Cursor = textCursor();
    // selectedText() gives a line break as U+2029: one character, as in the text.
    return std::max(0, Limit - (CodePointCount(toPlainText()) - CodePointCount(Cursor.selectedText())));
}

void TLimitedMemo::keyPressEvent(QKeyEvent* Event)
{
    QString Typed;
    // Return and Enter insert a line break that counts as one character. Other keys count only
    // when they produce printable text, so navigation and control keys go straight to the base
    // class.
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter)
        Typed = QStringLiteral("\n");
    else if (!Event->text().isEmpty() && Event->text().at(0).isPrint())
        Typed = Event->text();
    const int Free = Typed.isEmpty() ? 0 : Room();
    // Only text that does not fit is handled here: its fitting part is inserted directly, and a
    // key with no room at all is swallowed.
    if (!Typed.isEmpty() && CodePointCount(Typed) > Free) {
        if (Free > 0) {
            textCursor().insertText(LeftCodePoints(Typed, Free));
            ensureCursorVisible();
        }
        Event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(Event);
}

void TLimitedMemo::inputMethodEvent(QInputMethodEvent* Event)
{
    const QString Commit = Event->commitString();
    if (!Commit.isEmpty() && CodePointCount(Commit) > Room()) {
        // The copy keeps the preedit and attributes but carries a shortened commit string; the
        // replacement start and length are kept so the commit still replaces the same span.
        QInputMethodEvent Cut(Event->preeditString(), Event->attributes());
        Cut.setCommitString(LeftCodePoints(Commit, Room()), Event->replacementStart(),
                            Event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&Cut);
        Event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(Event);
}

void TLimitedMemo::insertFromMimeData(const QMimeData* Source)
{
    if (!Source || !Source->hasText())
        return;
    // A line break of any kind becomes one break in the memo.
    QString Text = Source->text();
    // "\r\n" is replaced first so that a Windows line break becomes one break rather than two.
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMimeData Cut;
    // Only plain text cut to the remaining room is passed on, so any other formats in the source
    // are dropped.
    Cut.setText(LeftCodePoints(Text, Room()));
    QPlainTextEdit::insertFromMimeData(&Cut);
}
