// The task list view: one row per shown task, refreshed in place once a
// second and rebuilt only when the number of rows no longer matches; the tray
// hint, the auto-resize of the window, scrolling by whole rows and the wheel.
//
// Only the rows in the list area have widgets. The walk still goes over every
// task each pass (it is the due check), but makes texts only for the rows on
// screen; the others keep just their task's position and whether they have
// turned red. A row that scrolls in takes a widget that went out and is
// filled from its task as the last pass left it.
#include "reminder.h"

#include "Gauges.h"
#include "listview_logic.h"
#include "listview_state.h"
#include "myTPanel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QScrollBar>
#include <QSystemTrayIcon>
#include <QThread>
#include <QWheelEvent>

#include <algorithm>
#include <exception>
#include <string_view>
#include <unordered_map>

void TMainForm::TListViewStateDeleter::operator()(TListViewState* State) const { delete State; }

namespace {

using TListViewState = TMainForm::TListViewState;
using TRowWidget = TListViewState::TRowWidget;

}  // namespace

TMainForm::TListViewState& TMainForm::ListViewState()
{
    if (!ListView)
        ListView.reset(new TListViewState);
    return *ListView;
}

bool TMainForm::RowScrolledOut(int Index) const
{
    return Index >= 0 && Index < RowCount() && Index < ListView->ScrolledOut;
}

int TMainForm::RowCount() const
{
    return ListView ? static_cast<int>(ListView->TaskIndexes.size()) : 0;
}

TMyPanelCl* TMainForm::Row(int Index) const
{
    if (!ListView || ListView->Shown.empty())
        return nullptr;
    const int Offset = Index - ListView->Shown.front().Row;
    if (Offset < 0 || Offset >= static_cast<int>(ListView->Shown.size()))
        return nullptr;
    return ListView->Shown[static_cast<std::size_t>(Offset)].Panel;
}

TMyPanelCl* TMainForm::HotRow() const
{
    if (!ListView)
        return nullptr;
    for (auto It = ListView->Shown.rbegin(); It != ListView->Shown.rend(); ++It)
        if (It->Panel->IsHot())
            return It->Panel;
    return nullptr;
}

int TMainForm::RowTaskIndex(int Index) const
{
    if (Index < 0 || Index >= RowCount())
        return -1;
    return ListView->TaskIndexes[static_cast<std::size_t>(Index)];
}

namespace {

QColor ToQColor(const TRgb& C) { return QColor(C.R, C.G, C.B); }

QString ToQString(std::string_view Text)
{
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

void SetRed(QLabel* Label, bool Red)
{
    if (!Red) {
        Label->setPalette(QPalette());
        return;
    }
    QPalette P = Label->palette();
    P.setColor(QPalette::WindowText, Qt::red);
    Label->setPalette(P);
}

void SetWidthIfChanged(QWidget* W, int Width)
{
    if (W->width() != Width)
        W->resize(Width, W->height());
}

// What a row shows: taken from a step of the walk, or, for a row that comes
// into the list area between passes, from its task.
struct TRowContent {
    int TaskIndex = 0;
    std::string_view ShortText;   // the description
    std::string_view TimeText;
    std::string_view RowText;
    TDateTime Start = 0;
    TDateTime Deadline = 0;
    bool Red = false;
};

void ShowRowHint(TRowWidget& W, std::string_view RowText)
{
    const int Percent = W.Panel->Gauge()->PercentComplete();
    if (Percent == W.HintPercent && RowText == W.HintRowText)
        return;
    W.HintRowText.assign(RowText);
    W.Panel->setToolTip(QString::fromStdString(RowHintText(Percent, W.HintRowText)));
    W.HintPercent = Percent;
}

// Gives a widget what its row shows; a value the widget already has is not
// set again, so an unchanged row repaints nothing. Made: the widget starts
// showing the row now (made or taken up by a rebuild, or come into the list
// area), and everything is set as a row is made; otherwise the row is
// refreshed in place: the description stays, and the gauge and the hint of a
// task that has not started stay as they are.
void ShowRow(TRowWidget& W, const TRowContent& C, TDateTime Now, int TimeTextWidth, bool Made)
{
    TMyPanelCl* Panel = W.Panel;
    if (Made) {
        Panel->SetTaskIndex(C.TaskIndex);
        const QString Desc = ToQString(C.ShortText);
        if (Panel->DescLabel()->text() != Desc)
            Panel->DescLabel()->setText(Desc);
    }
    // The time label keeps a fixed size, so that a new caption repaints it
    // and lays nothing out.
    QLabel* Time = Panel->TimeLabel();
    const QSize TimeSize(TimeLabelWidth(TimeTextWidth), Time->height());
    if (Time->minimumSize() != TimeSize || Time->maximumSize() != TimeSize)
        Time->setFixedSize(TimeSize);
    if (W.TimeText != C.TimeText) {
        Time->setText(ToQString(C.TimeText));
        W.TimeText.assign(C.TimeText);
    }
    if (W.Red != C.Red) {
        SetRed(Time, C.Red);
        SetRed(Panel->DescLabel(), C.Red);
        W.Red = C.Red;
    }
    TGauge* Gauge = Panel->Gauge();
    const bool Started = Now > C.Start;
    if (Started) {
        const TGaugeValues V = StartedTaskGauge(C.Start, C.Deadline, Now);
        Gauge->SetMinValue(V.Min);
        Gauge->SetMaxValue(V.Max);
        Gauge->SetProgress(V.Progress);
        Gauge->SetForeColor(ToQColor(StartedTaskColour(C.Start, C.Deadline, Now)));
    } else if (Made) {
        // As the row makes it: blue at 0 of 100.
        Gauge->SetMinValue(0);
        Gauge->SetMaxValue(100);
        Gauge->SetProgress(0);
        Gauge->SetForeColor(QColor(0, 0, 255));
    }
    if (Started || Made)
        ShowRowHint(W, C.RowText);
}

TRowContent ContentOf(const TWalkItem& Item, int TaskIndex, bool Red)
{
    TRowContent C;
    C.TaskIndex = TaskIndex;
    C.ShortText = Item.ShortText;
    C.TimeText = Item.TimeText;
    C.RowText = Item.RowText;
    C.Start = Item.Start;
    C.Deadline = Item.Deadline;
    C.Red = Red;
    return C;
}

// A row that comes into the list area between passes shows what the last
// pass gave it: its task's values at the pass's moment, or what the pass
// handed it where the task no longer tells that.
class TRowFromTask {
public:
    TRowFromTask(TMainForm& Form, int Row)
    {
        const TListViewState& LV = Form.ListViewState();
        C.TaskIndex = LV.TaskIndexes[static_cast<std::size_t>(Row)];
        C.Red = LV.RedRows[static_cast<std::size_t>(Row)];
        CEvent* Events = Form.Events.get();
        if (!Events)
            return;
        if (const TEventItem* Own = Events->Item(C.TaskIndex))
            C.ShortText = Own->ShortText;
        const auto It = LV.Handed.find(Row);
        const TListViewState::THanded* Handed = It == LV.Handed.end() ? nullptr : &It->second;
        if (Handed && Handed->Rolled) {
            C.TimeText = Handed->TimeText;
            C.RowText = Handed->RowText;
            C.Start = Handed->Start;
            C.Deadline = Handed->Deadline;
            return;
        }
        const int Index = Handed ? Handed->Index : C.TaskIndex;
        const TEventItem* Record = Events->Item(Index);
        if (!Record)
            return;
        TimeText = RemainingText(Record->DisplayFormat, Record->Start, Record->Deadline, LV.PassNow);
        RowText = Events->RowTextOf(Index);
        C.TimeText = TimeText;
        C.RowText = RowText;
        C.Start = Record->Start;
        C.Deadline = Record->Deadline;
    }
    TRowFromTask(const TRowFromTask&) = delete;
    TRowFromTask& operator=(const TRowFromTask&) = delete;
    // Views into this object, the task list and the list view's state.
    const TRowContent& Content() const { return C; }

private:
    std::string TimeText;
    std::string RowText;
    TRowContent C;
};

// What the last pass handed a row, where its task will not tell it.
void NoteHanded(TListViewState& LV, int Row, const TWalkItem& Item)
{
    if (Item.Rolled) {
        TListViewState::THanded& H = LV.Handed[Row];
        H = {Item.Index, true, Item.TimeText, Item.RowText, Item.Start, Item.Deadline};
    } else if (Item.Index != LV.TaskIndexes[static_cast<std::size_t>(Row)]) {
        LV.Handed[Row] = {Item.Index, false, {}, {}, 0, 0};
    } else if (!LV.Handed.empty()) {
        LV.Handed.erase(Row);
    }
}

bool Reusable(const TRowWidget& W, const TListViewState& LV)
{
    return W.Panel && W.Panel->GetTextWidth() == LV.TextWidth && W.Font == LV.Font;
}

TRowWidget MakeWidget(TMainForm& Form, const TListViewState& LV)
{
    TRowWidget W;
    W.Panel = new TMyPanelCl(Form.Panel1, LV.TextWidth, 0, LV.Font);
    // The list view gives the time label its width after each caption.
    W.Panel->SetTimeLabelAutoSize(false);
    W.Panel->TimeLabel()->setAutoFillBackground(true);
    W.Font = LV.Font;
    W.TimeText.assign(1, ' ');   // the caption the row is made with
    Form.InstallFormMouseHandlers(W.Panel);
    Form.InstallFormMouseHandlers(W.Panel->TimeLabel());
    Form.InstallFormMouseHandlers(W.Panel->Gauge());
    Form.InstallFormMouseHandlers(W.Panel->DescLabel());
    return W;
}

// A widget for Row: one let go by the rebuild from the same place, else one
// gone out of the area, else any let go, else a new one. Only widgets made
// with the rows' time width and font are taken.
TRowWidget TakeWidget(TMainForm& Form, TListViewState& LV, int Row)
{
    const auto Take = [&](std::vector<TRowWidget>& From, auto&& Wanted) -> TRowWidget {
        for (auto It = From.begin(); It != From.end(); ++It) {
            if (Reusable(*It, LV) && Wanted(*It)) {
                TRowWidget W = std::move(*It);
                From.erase(It);
                return W;
            }
        }
        return {};
    };
    const auto Any = [](const TRowWidget&) { return true; };
    TRowWidget W = Take(LV.Released, [Row](const TRowWidget& R) { return R.Row == Row; });
    if (!W.Panel)
        W = Take(LV.Spare, Any);
    if (!W.Panel)
        W = Take(LV.Released, Any);
    if (!W.Panel)
        W = MakeWidget(Form, LV);
    W.Row = Row;
    return W;
}

void PlaceWidget(const TRowWidget& W, const QRect& Client, int First, int RowHeight)
{
    const QRect Want(Client.left() + 1, Client.top() + (W.Row - First) * RowHeight,
                     Client.width() - 2, RowHeight);
    if (W.Panel->geometry() != Want)
        W.Panel->setGeometry(Want);
    if (W.Panel->isHidden())
        W.Panel->show();
}

// Gives the rows from First on that lie in the list area their widgets, and
// takes the widgets of the rows that went out. A row keeping its widget only
// moves; a row coming in is filled from its task.
void LayOutRows(TMainForm& Form, int First)
{
    if (!Form.Panel1)
        return;
    TListViewState& LV = Form.ListViewState();
    LV.ScrolledOut = std::max(First, 0);
    const QRect Client = Form.Panel1->contentsRect();
    const TRowSpan Span = ShownRows(Form.RowCount(), LV.RowHeight, LV.ScrolledOut, Client.height());
    const auto InSpan = [&Span](int Row) { return Row >= Span.First && Row < Span.First + Span.Count; };

    std::vector<TRowWidget> Kept;
    for (TRowWidget& W : LV.Shown) {
        if (InSpan(W.Row)) {
            Kept.push_back(std::move(W));
        } else {
            // Out of the area it is under no pointer: a row that takes it up
            // later is neither hot nor pressed in.
            if (W.Panel->IsHot())
                W.Panel->RowLeave(W.Panel);
            W.Panel->hide();
            W.Row = -1;
            LV.Spare.push_back(std::move(W));
        }
    }
    LV.Shown.clear();
    std::size_t Next = 0;
    for (int Row = Span.First; Row < Span.First + Span.Count; ++Row) {
        if (Next < Kept.size() && Kept[Next].Row == Row) {
            LV.Shown.push_back(std::move(Kept[Next++]));
        } else {
            TRowWidget W = TakeWidget(Form, LV, Row);
            const TRowFromTask From(Form, Row);
            ShowRow(W, From.Content(), LV.PassNow, Form.TimeTextWidth, true);
            LV.Shown.push_back(std::move(W));
        }
        PlaceWidget(LV.Shown.back(), Client, Span.First, LV.RowHeight);
    }
    // A widget now showing another row drops the keyboard's mark, and the
    // keyboard's row, come in, shows it.
    Form.ShowKeyboardSelection();
}

// No nested event loop runs and no modal window is open: deleteLater() then
// frees a widget only after the event being handled now has returned.
bool ReleasedRowsMayBeFreed()
{
    return QThread::currentThread()->loopLevel() <= 1 && !QApplication::activeModalWidget();
}

// Hides the widgets nobody took and frees them, but only from the program's
// own event loop.
// Inside a nested one (a modal dialog or a menu opened by a row's event
// handler, with a tick running in it) the handler of such a widget may still
// be on the stack, and Qt would run the deferred deletion before that loop
// returns; they stay, hidden, until a pass at the top level frees them (or a
// rebuild takes them up again).
void FreeUnused(TListViewState& LV)
{
    for (auto& List : {&LV.Spare, &LV.Released})
        for (auto It = List->rbegin(); It != List->rend(); ++It)
            if (It->Panel && !It->Panel->isHidden())
                It->Panel->hide();
    if (!ReleasedRowsMayBeFreed()) {
        for (TRowWidget& W : LV.Spare)
            LV.Released.push_back(std::move(W));
        LV.Spare.clear();
        return;
    }
    for (auto& List : {&LV.Spare, &LV.Released}) {
        for (auto It = List->rbegin(); It != List->rend(); ++It)
            if (It->Panel)
                It->Panel->deleteLater();
        List->clear();
    }
}

// Runs the walk to its end when the scope is left by an exception.
class TFinishWalk {
public:
    TFinishWalk(CEvent& Events, TDateTime Now, bool ShowAll)
        : Events(Events), Now(Now), ShowAll(ShowAll), Exceptions(std::uncaught_exceptions())
    {
    }
    ~TFinishWalk()
    {
        if (std::uncaught_exceptions() == Exceptions)
            return;
        try {
            TWalkItem Item;
            while (Events.NextItem(Now, ShowAll, Item, wtNoTexts)) {
            }
        } catch (...) {
            // The error on its way out is the one to report.
        }
    }
    TFinishWalk(const TFinishWalk&) = delete;
    TFinishWalk& operator=(const TFinishWalk&) = delete;

private:
    CEvent& Events;
    TDateTime Now;
    bool ShowAll;
    int Exceptions;
};

void SetTrayHint(TMainForm& Form, const std::string& Hint)
{
    TListViewState& LV = Form.ListViewState();
    if (LV.TrayHint == Hint)
        return;
    LV.TrayHint = Hint;
    Form.ShowTrayHint();   // with how many reminders wait
}

// The window's client height: the part below the menu bar. The menu bar's
// height for the window's width is laid out afresh only when the width
// changes, not on every tick.
int ClientHeight(TMainForm& Form)
{
    const QWidget* Menu = Form.menuWidget();
    if (!Menu || Menu->isHidden())
        return Form.height();
    TListViewState& LV = Form.ListViewState();
    if (LV.MenuHeightWidth != Form.width()) {
        LV.MenuHeight = Menu->hasHeightForWidth() ? Menu->heightForWidth(Form.width())
                                                  : Menu->sizeHint().height();
        LV.MenuHeightWidth = Form.width();
    }
    return Form.height() - LV.MenuHeight;
}

void UnfixSize(TMainForm& Form)
{
    Form.setMinimumSize(0, 0);
    Form.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// Auto-resize: the client height follows the rows and the border is fixed;
// without it the border is sizeable.
void FitHeightToRows(TMainForm& Form, int RowsHeight)
{
    TListViewState& LV = Form.ListViewState();
    if (!Form.Settings.AutoResize) {
        if (LV.FixedBorder) {
            UnfixSize(Form);
            LV.FixedBorder = false;
        }
        return;
    }
    const int Client = AutoResizeClientHeight(RowsHeight);
    const int Current = ClientHeight(Form);
    // A maximised window keeps the screen's size, and a slid-out one its
    // place off the edge, until it is back.
    if (Current != Client && !Form.isMaximized() && !Form.SlidOut) {
        if (LV.FixedBorder) {
            UnfixSize(Form);
            LV.FixedBorder = false;
        }
        Form.SetBounds(Form.Left(), Form.Top(), Form.Width(), Form.Height() - Current + Client);
    }
    if (!LV.FixedBorder) {
        Form.setFixedSize(Form.size());
        LV.FixedBorder = true;
    }
}

// A rebuild stacks the new rows from the top; a list the user had scrolled
// is laid out by its scroll position again, so rows and scroll bar agree.
void KeepScrollPosition(TMainForm& Form)
{
    Form.ScrollPos = std::clamp(Form.ScrollPos, 0, std::max(Form.RowCount() - 1, 0));
    LayOutRows(Form, Form.ScrollPos);
    Form.FormResize();
}

}  // namespace

void TMainForm::BuildTaskList()
{
    if (!Events || !Panel1) {
        if (ListView)
            FreeUnused(*ListView);
        return;
    }
    TListViewState& LV = ListViewState();
    const TDateTime Now = Env.Clock();
    int N = Events->GetCount(Settings.ShowAllEvents, Now);
    int TotalHeight = 0;
    int NextTop = 0;
    int Refreshed = 0;
    bool HintSet = false;

    const bool Rebuild = RowCount() != N || RebuildRequested;
    if (Rebuild) {
        MeasureTimeTexts();
        ClearTaskList();
        N = Events->GetCount(Settings.ShowAllEvents, Now);
        RebuildRequested = false;
        LV.TextWidth = TimeTextWidth;
        LV.Font = ListFont;
        LV.RowHeight = TMyPanelCl::GaugeBottom(ListFont) + 4;
        LV.ScrolledOut = 0;
        LV.TaskIndexes.reserve(static_cast<std::size_t>(std::max(N, 0)));
        LV.RedRows.reserve(static_cast<std::size_t>(std::max(N, 0)));
    }
    LV.PassNow = Now;
    LV.Handed.clear();

    // The rows a rebuild makes in the list area get their widgets as the
    // walk yields them, at the places the scroll position gives them (any
    // row this misses gets its widget from the layout at the end).
    const QRect Client = Panel1->contentsRect();
    TRowSpan Span;
    if (Rebuild) {
        const int First = ScrollPos > 0 ? std::clamp(ScrollPos, 0, std::max(N - 1, 0)) : 0;
        Span = ShownRows(N, LV.RowHeight, First, Client.height());
    }
    // A refresh fills the widgets the rows in the list area have.
    const auto WidgetOf = [&LV](int Row) -> TRowWidget* {
        if (LV.Shown.empty())
            return nullptr;
        const int Offset = Row - LV.Shown.front().Row;
        if (Offset < 0 || Offset >= static_cast<int>(LV.Shown.size()))
            return nullptr;
        return &LV.Shown[static_cast<std::size_t>(Offset)];
    };

    // The rows are filled and placed within this one call and painted
    // together afterwards, so a rebuild never shows half a list. An error
    // half-way through still runs the walk to its end, so the next pass
    // starts at the first record again.
    const TFinishWalk Finish(*Events, Now, Settings.ShowAllEvents);
    TWalkItem Item;
    for (;;) {
        // Rows are built while their number is below N; further records
        // refresh the rows from the first one on. Only rows with a widget
        // need the walk's texts.
        const bool Building = Rebuild && RowCount() < N;
        const int Row = Building ? RowCount() : Refreshed;
        const bool InArea = Building ? Row >= Span.First && Row < Span.First + Span.Count
                                     : Row < RowCount() && WidgetOf(Row) != nullptr;
        const unsigned Texts =
            !InArea ? wtNoTexts : Building ? wtRowText | wtTimeText | wtShortText : wtRowText | wtTimeText;
        if (!Events->NextItem(Now, Settings.ShowAllEvents, Item, Texts))
            break;
        if (LV.OnWalkItem)
            LV.OnWalkItem(Item);
        if (!HintSet && DeadlineAhead(Item.Deadline, Now)) {
            // A task whose deadline lies ahead was not changed by its step.
            SetTrayHint(*this, TrayHintText(Item.RowText.empty() ? Events->RowTextOf(Item.Index)
                                                                 : Item.RowText));
            HintSet = true;
        }
        if (Building) {
            LV.TaskIndexes.push_back(Item.Index);
            LV.RedRows.push_back(Item.Overdue);
            NoteHanded(LV, Row, Item);
            if (InArea) {
                TRowWidget W = TakeWidget(*this, LV, Row);
                ShowRow(W, ContentOf(Item, Item.Index, Item.Overdue), Now, TimeTextWidth, true);
                LV.Shown.push_back(std::move(W));
                PlaceWidget(LV.Shown.back(), Client, Span.First, LV.RowHeight);
            }
            NextTop += LV.RowHeight;
            TotalHeight = NextTop;
        } else if (Row < RowCount()) {
            // After a kept occurrence the walk starts again and yields more
            // records than there are rows; those find no row (the next pass
            // rebuilds, the count having changed), but the walk runs on, as it
            // is also the due check.
            const auto R = static_cast<std::size_t>(Row);
            if (Item.Overdue)
                LV.RedRows[R] = true;
            NoteHanded(LV, Row, Item);
            if (TRowWidget* W = WidgetOf(Row))
                ShowRow(*W, ContentOf(Item, LV.TaskIndexes[R], LV.RedRows[R]), Now, TimeTextWidth,
                        false);
            TotalHeight += LV.RowHeight;
            ++Refreshed;
        }
    }

    if (Rebuild) {
        // Widgets let go that the rows did not take stand ready for rows the
        // layout below still brings in.
        std::vector<TRowWidget> Other;
        for (TRowWidget& W : LV.Released)
            (Reusable(W, LV) ? LV.Spare : Other).push_back(std::move(W));
        LV.Released = std::move(Other);
        // Keep a rebuilt list where the user scrolled it.
        if (ScrollPos > 0)
            KeepScrollPosition(*this);
        else
            LayOutRows(*this, 0);
    }
    FitHeightToRows(*this, TotalHeight);
    FreeUnused(LV);
    ShowKeyboardSelection();
}

void TMainForm::ClearTaskList()
{
    if (!ListView)
        return;
    // The rows leave the list; no widget is freed or hidden here, as one may
    // be the row whose event is being handled right now (a double click that
    // edits its task). The pass that follows takes them up again or hides and
    // frees them (see FreeUnused), so that a widget taken up again at its
    // place is never hidden and shown, which would repaint it whole.
    auto& Shown = ListView->Shown;
    for (auto It = Shown.rbegin(); It != Shown.rend(); ++It)
        ListView->Released.push_back(std::move(*It));
    Shown.clear();
    ListView->TaskIndexes.clear();
    ListView->RedRows.clear();
    ListView->Handed.clear();
    ListView->ScrolledOut = 0;
}

void TMainForm::MeasureTimeTexts()
{
    TimeTextWidth = 0;
    if (!Events)
        return;
    const TDateTime Now = Env.Clock();
    // Measured as an auto-sized label measures its caption: by the advance,
    // which does not change from second to second as the ink of the digits
    // does, so a rebuild keeps taking up the rows it let go.
    const QFontMetrics Metrics(ListFont);
    // Many tasks share a text ("3 days"): measure each text once. The walk
    // makes the time texts only.
    std::unordered_map<std::string, int> Widths;
    const TFinishWalk Finish(*Events, Now, Settings.ShowAllEvents);
    TWalkItem Item;
    while (Events->NextItem(Now, Settings.ShowAllEvents, Item, wtTimeText)) {
        auto [It, New] = Widths.try_emplace(Item.TimeText, 0);
        if (New)
            It->second = Metrics.horizontalAdvance(QString::fromStdString(Item.TimeText));
        TimeTextWidth = std::max(TimeTextWidth, It->second);
    }
}

void TMainForm::ApplyScrollPosition()
{
    const int P = ScrollBar1->value();
    LayOutRows(*this, P);
    ScrollPos = P;
}

void TMainForm::ScrollBar1Change() { ApplyScrollPosition(); }

namespace {

void ShowScrollBar(QScrollBar* Bar, bool Show)
{
    if (Bar->isEnabled() != Show)
        Bar->setEnabled(Show);
    if (Bar->isHidden() == Show)
        Bar->setVisible(Show);
}

}  // namespace

void TMainForm::FormResize()
{
    OverflowRows = 0;
    if (!Panel1 || !ScrollBar1 || RowCount() == 0)
        return;
    TListViewState& LV = ListViewState();
    // The rows the list area's new size brings in get their widgets, and
    // those it leaves out give theirs up.
    LayOutRows(*this, LV.ScrolledOut);
    const QRect Client = Panel1->contentsRect();
    const TOverflow Overflow =
        CountOverflowRows(RowCount(), LV.RowHeight, LV.ScrolledOut, Client.height());
    if (Overflow.Count > 0) {
        ShowScrollBar(ScrollBar1, true);
        ScrollBar1->setMaximum(ScrollMaximum(Overflow));
    } else if (ScrollPos == 0) {
        ShowScrollBar(ScrollBar1, false);
    }
    OverflowRows = Overflow.Count;
    ScrollBar1->setValue(ScrollPos);

    if (OverflowRows == 0 && ScrollPos > 0) {
        const TOverflow Now =
            CountOverflowRows(RowCount(), LV.RowHeight, LV.ScrolledOut, Client.height());
        if (Now.LastHiddenHeight > 0
            && RoomForHiddenRow(RowCount(), LV.RowHeight, LV.ScrolledOut, Client.height(),
                                Now.LastHiddenHeight)) {
            // The hidden row just above comes back at the top.
            LayOutRows(*this, ScrollPos - 1);
            --ScrollPos;
            if (ScrollPos == 0) {
                ShowScrollBar(ScrollBar1, false);
            } else {
                ShowScrollBar(ScrollBar1, true);
                ScrollBar1->setMaximum(ScrollBar1->maximum() - 1);
                ScrollBar1->setValue(ScrollPos);
            }
        }
    }

    const int Width = Client.width() - 2;
    for (auto It = LV.Shown.rbegin(); It != LV.Shown.rend(); ++It)
        SetWidthIfChanged(It->Panel, Width);
}

void TMainForm::FormMouseWheel(QWheelEvent* Event)
{
    if (!ScrollBar1 || ScrollBar1->isHidden() || !ScrollBar1->isEnabled())
        return;
    const int Position =
        WheelPosition(Event->angleDelta().y(), ScrollBar1->value(), ScrollBar1->maximum());
    if (Position != ScrollBar1->value())
        ScrollBar1->setValue(Position);
}
