#pragma once
// Character limits of the editor's text fields. A limit counts characters
// (code points: a pair of UTF-16 surrogates is one character); input beyond
// it is cut on a character boundary, and only what is being inserted is cut:
// text already in the field stays.

#include <QPlainTextEdit>
#include <QString>
#include <QValidator>

#include <optional>

int CodePointCount(const QString& Text);
// The first Count characters of Text.
QString LeftCodePoints(const QString& Text, int Count);

struct TLimitedText {
    QString Text;
    int Cursor = 0;   // just after what was kept of the insertion
    bool operator==(const TLimitedText&) const = default;
};

// The text a field should hold after its text changed from Old to New.
// Nothing (New stands) when New holds at most Limit characters or no more
// than Old held; else New with its inserted part (what differs from Old
// between their common beginning and end) cut so that the whole holds Limit
// characters, or as few as the text around the insertion allows.
std::optional<TLimitedText> LimitInsertion(const QString& Old, const QString& New, int Limit);

// Holds a single-line edit to Limit characters, also for pasted and dropped
// text and for text set from code.
class TCharLimitValidator : public QValidator {
public:
    TCharLimitValidator(int Limit, QObject* Parent);
    State validate(QString& Input, int& Pos) const override;

private:
    int Limit;
    // The text as last validated, that is the edit's text before a change.
    mutable QString Last;
};

// A memo that takes at most Limit characters, a line break counting as one:
// typed keys, pasted and dropped text and input-method text are cut to what
// still fits. Text set from code is taken whole.
class TLimitedMemo : public QPlainTextEdit {
public:
    TLimitedMemo(int Limit, QWidget* Parent);

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void inputMethodEvent(QInputMethodEvent* Event) override;
    void insertFromMimeData(const QMimeData* Source) override;

private:
    // Characters that can still be inserted in place of the selection.
    int Room() const;
    int Limit;
};
