// The task list view: one row per shown task, refreshed in place once a
// second and rebuilt only when the number of rows no longer matches; the tray
// hint, the auto-resize of the window, scrolling by whole rows and the wheel.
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
#include <unordered_map>

void TMainForm::TListViewStateDeleter::operator()(TListViewState* State) const { delete State; }

namespace {
void ShowRowsInArea(TMainForm& Form);

// Shows the rows that a change of the list area's size brings into it, and
// gives them the area's width.
class TAreaWatcher : public QObject {
public:
    explicit TAreaWatcher(TMainForm& Form) : Form(Form) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Resize && Watched == Form.Panel1)
            ShowRowsInArea(Form);
        return false;
    }

private:
    TMainForm& Form;
};
}  // namespace

TMainForm::TListViewState& TMainForm::ListViewState()
{
    if (!ListView) {
        ListView.reset(new TListViewState);
        if (Panel1) {
            ListView->AreaWatcher = std::make_unique<TAreaWatcher>(*this);
            Panel1->installEventFilter(ListView->AreaWatcher.get());
        }
    }
    return *ListView;
}

bool TMainForm::RowScrolledOut(int Index) const
{
    if (Index < 0 || Index >= RowCount())
        return false;
    return ListView->Rows[static_cast<std::size_t>(Index)].ScrolledOut;
}

int TMainForm::RowCount() const { return ListView ? static_cast<int>(ListView->Rows.size()) : 0; }

TMyPanelCl* TMainForm::Row(int Index) const
{
    if (Index < 0 || Index >= RowCount())
        return nullptr;
    return ListView->Rows[static_cast<std::size_t>(Index)].Panel;
}

int TMainForm::RowTaskIndex(int Index) const
{
    const TMyPanelCl* Panel = Row(Index);
    return Panel ? Panel->GetTaskIndex() : -1;
}

namespace {

QColor ToQColor(const TRgb& C) { return QColor(C.R, C.G, C.B); }

void MakeRed(QLabel* Label)
{
    QPalette P = Label->palette();
    P.setColor(QPalette::WindowText, Qt::red);
    Label->setPalette(P);
}

// A row is shown unless it is scrolled out or lies below the list area.
void ShowRowInArea(TMainForm::TListViewState::TRow& Row, const QRect& Client)
{
    const bool Shown = !Row.ScrolledOut && Row.Panel->y() < Client.bottom() + 1;
    if (Row.Panel->isHidden() == Shown)
        Row.Panel->setVisible(Shown);
}

void ShowRowsInArea(TMainForm& Form)
{
    if (!Form.Panel1)
        return;
    const QRect Client = Form.Panel1->contentsRect();
    for (auto& Row : Form.ListViewState().Rows) {
        // The list area also changes its width without the window doing so
        // (laid out for the first time when the window is first shown).
        if (Row.Panel->width() != Client.width() - 2)
            Row.Panel->resize(Client.width() - 2, Row.Panel->height());
        ShowRowInArea(Row, Client);
    }
}

void SetWidthIfChanged(QWidget* W, int Width)
{
    if (W->width() != Width)
        W->resize(Width, W->height());
}

// The parts of a pass that a built and a refreshed row share: time text and
// its width, the red mark of an overdue task, and for a started task the
// gauge and the hint.
void ShowRowValues(TMainForm::TListViewState::TRow& Row, const TWalkItem& Item, TDateTime Now,
                   int TimeTextWidth)
{
    TMyPanelCl* Panel = Row.Panel;
    QLabel* Time = Panel->TimeLabel();
    if (Row.TimeText != Item.TimeText) {
        Time->setText(QString::fromStdString(Item.TimeText));
        Row.TimeText = Item.TimeText;
    }
    SetWidthIfChanged(Time, TimeLabelWidth(TimeTextWidth));
    if (!Row.Red && IsOverdueText(Item.TimeText)) {
        MakeRed(Time);
        MakeRed(Panel->DescLabel());
        Row.Red = true;
    }
    if (Now > Item.Start) {
        TGauge* Gauge = Panel->Gauge();
        const TGaugeValues V = StartedTaskGauge(Item.Start, Item.Deadline, Now);
        Gauge->SetMinValue(V.Min);
        Gauge->SetMaxValue(V.Max);
        Gauge->SetProgress(V.Progress);
        Gauge->SetForeColor(ToQColor(StartedTaskColour(Item.Start, Item.Deadline, Now)));
    }
}

// No nested event loop runs and no modal window is open: deleteLater() then
// frees a row only after the event being handled now has returned.
bool ReleasedRowsMayBeFreed()
{
    return QThread::currentThread()->loopLevel() <= 1 && !QApplication::activeModalWidget();
}

// Finds a released row made for the task at Index with the same time width
// and font, and gives it back as the constructor makes it, as far as the
// refill for Item does not set it anyway: not red, a blue gauge at 0 of 100.
// A value the row already has is not set again, so a row taken up for an
// unchanged task repaints nothing.
class TRowReuse {
public:
    explicit TRowReuse(std::vector<TMainForm::TListViewState::TRow>& Released)
        : Released(Released)
    {
        for (std::size_t i = 0; i < Released.size(); ++i)
            ByIndex.emplace(Released[i].Panel->GetTaskIndex(), i);
    }

    bool Take(const TWalkItem& Item, TDateTime Now, int TextWidth, const QFont& Font,
              TMainForm::TListViewState::TRow& Out)
    {
        auto [First, Last] = ByIndex.equal_range(Item.Index);
        for (auto It = First; It != Last; ++It) {
            TMainForm::TListViewState::TRow& Row = Released[It->second];
            if (Row.Panel && Row.Panel->GetTextWidth() == TextWidth && Row.Font == Font) {
                Out = std::move(Row);
                Row.Panel = nullptr;
                ByIndex.erase(It);
                Reset(Out, Item, Now);
                return true;
            }
        }
        return false;
    }

    // Hides what nobody took and frees it, but only from the program's own
    // event loop.
    // Inside a nested one (a modal dialog or a menu opened by a row's event
    // handler, with a tick running in it) the handler of a released row may
    // still be on the stack, and Qt would run the deferred deletion before
    // that loop returns; such rows stay released, hidden, until a pass at
    // the top level frees them (or a rebuild takes them up again).
    void FreeRest()
    {
        for (auto It = Released.rbegin(); It != Released.rend(); ++It)
            if (It->Panel && !It->Panel->isHidden())
                It->Panel->hide();
        if (!ReleasedRowsMayBeFreed()) {
            std::erase_if(Released, [](const auto& Row) { return Row.Panel == nullptr; });
            return;
        }
        for (auto It = Released.rbegin(); It != Released.rend(); ++It)
            if (It->Panel)
                It->Panel->deleteLater();
        Released.clear();
    }

private:
    static void Reset(TMainForm::TListViewState::TRow& Row, const TWalkItem& Item, TDateTime Now)
    {
        // The refill makes an overdue row red (again).
        if (Row.Red && !IsOverdueText(Item.TimeText)) {
            Row.Panel->TimeLabel()->setPalette(QPalette());
            Row.Panel->DescLabel()->setPalette(QPalette());
            Row.Red = false;
        }
        // The refill sets the whole gauge of a started task.
        if (!(Now > Item.Start)) {
            TGauge* Gauge = Row.Panel->Gauge();
            Gauge->SetMinValue(0);
            Gauge->SetMaxValue(100);
            Gauge->SetProgress(0);
            Gauge->SetForeColor(QColor(0, 0, 255));
        }
        // The hint's cache tells what the row's hint says: it stays valid.
        Row.ScrolledOut = false;
    }

    std::vector<TMainForm::TListViewState::TRow>& Released;
    std::unordered_multimap<int, std::size_t> ByIndex;
};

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
            while (Events.NextItem(Now, ShowAll, Item)) {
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

void ShowRowHint(TMainForm::TListViewState::TRow& Row, const std::string& RowText)
{
    const int Percent = Row.Panel->Gauge()->PercentComplete();
    if (Percent == Row.HintPercent && RowText == Row.HintRowText)
        return;
    Row.Panel->setToolTip(QString::fromStdString(RowHintText(Percent, RowText)));
    Row.HintPercent = Percent;
    Row.HintRowText = RowText;
}

void SetTrayHint(TMainForm& Form, const std::string& Hint)
{
    TMainForm::TListViewState& LV = Form.ListViewState();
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
    TMainForm::TListViewState& LV = Form.ListViewState();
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
    TMainForm::TListViewState& LV = Form.ListViewState();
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

std::vector<TRowGeom> RowGeometry(const TMainForm& Form, const QPoint& Origin)
{
    std::vector<TRowGeom> Geom;
    Geom.reserve(static_cast<std::size_t>(Form.RowCount()));
    for (int i = 0; i < Form.RowCount(); ++i) {
        const QWidget* Row = Form.Row(i);
        Geom.push_back(TRowGeom{Row->y() - Origin.y(), Row->height(), !Form.RowScrolledOut(i)});
    }
    return Geom;
}

// Shows, hides and moves the rows as Geom says, from the last row to the
// first, so that rows moving down never cover the ones still to move.
void PlaceRows(TMainForm& Form, const std::vector<TRowGeom>& Geom)
{
    const QRect Client = Form.Panel1->contentsRect();
    auto& Rows = Form.ListViewState().Rows;
    for (int i = Form.RowCount() - 1; i >= 0; --i) {
        auto& Row = Rows[static_cast<std::size_t>(i)];
        const TRowGeom& G = Geom[static_cast<std::size_t>(i)];
        Row.ScrolledOut = !G.Visible;
        if (G.Visible && Row.Panel->y() != Client.top() + G.Top)
            Row.Panel->move(Row.Panel->x(), Client.top() + G.Top);
        ShowRowInArea(Row, Client);
    }
}

// A rebuild stacks the new rows from the top; a list the user had scrolled
// is laid out by its scroll position again, so rows and scroll bar agree.
void KeepScrollPosition(TMainForm& Form)
{
    Form.ScrollPos = std::clamp(Form.ScrollPos, 0, std::max(Form.RowCount() - 1, 0));
    std::vector<TRowGeom> Geom = RowGeometry(Form, Form.Panel1->contentsRect().topLeft());
    StackFromPosition(Geom, Form.ScrollPos);
    PlaceRows(Form, Geom);
    Form.FormResize();
}

}  // namespace

void TMainForm::BuildTaskList()
{
    if (!Events || !Panel1) {
        if (ListView)
            TRowReuse(ListView->Released).FreeRest();
        return;
    }
    TListViewState& LV = ListViewState();
    // The rows a rebuild does not take up again are hidden (and freed) at its
    // end; rows it takes up stay shown and repaint only what changed.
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
    }

    const QPoint Origin = Panel1->contentsRect().topLeft();
    const int RowWidth = Panel1->contentsRect().width() - 2;
    // The rows are created, filled and placed within this one call and
    // painted together afterwards, so a rebuild never shows half a list.
    TRowReuse Reuse(LV.Released);
    // An error half-way through still runs the walk to its end, so the next
    // pass starts at the first record again.
    const TFinishWalk Finish(*Events, Now, Settings.ShowAllEvents);
    TWalkItem Item;
    while (Events->NextItem(Now, Settings.ShowAllEvents, Item)) {
        if (LV.OnWalkItem)
            LV.OnWalkItem(Item);
        if (!HintSet && DeadlineAhead(Item.Deadline, Now)) {
            SetTrayHint(*this, TrayHintText(Item.RowText));
            HintSet = true;
        }
        if (RowCount() == N) {
            // After a kept occurrence the walk starts again and yields more
            // records than there are rows; those find no row (the next pass
            // rebuilds, the count having changed), but the walk runs on, as it
            // is also the due check.
            if (Refreshed < RowCount()) {
                TListViewState::TRow& Row = LV.Rows[static_cast<std::size_t>(Refreshed)];
                ShowRowValues(Row, Item, Now, TimeTextWidth);
                if (Now > Item.Start)
                    ShowRowHint(Row, Item.RowText);
                TotalHeight += Row.Height;
                ++Refreshed;
            }
        } else {
            TListViewState::TRow& Row = LV.Rows.emplace_back();
            if (!Reuse.Take(Item, Now, TimeTextWidth, ListFont, Row)) {
                Row.Panel = new TMyPanelCl(Panel1, TimeTextWidth, Item.Index, ListFont);
                // The pass gives the time label its width after each caption.
                Row.Panel->SetTimeLabelAutoSize(false);
                Row.Panel->TimeLabel()->setAutoFillBackground(true);
                Row.Font = ListFont;
                Row.TimeText.assign(1, ' ');   // the caption the row is made with
                InstallFormMouseHandlers(Row.Panel);
                InstallFormMouseHandlers(Row.Panel->TimeLabel());
                InstallFormMouseHandlers(Row.Panel->Gauge());
                InstallFormMouseHandlers(Row.Panel->DescLabel());
            }
            TMyPanelCl* Panel = Row.Panel;
            ShowRowValues(Row, Item, Now, TimeTextWidth);
            Panel->DescLabel()->setText(QString::fromStdString(Item.ShortText));
            ShowRowHint(Row, Item.RowText);
            TGauge* Gauge = Panel->Gauge();
            Row.Height = Gauge->y() + Gauge->height() + 4;
            Panel->setGeometry(Origin.x() + 1, Origin.y() + NextTop, RowWidth, Row.Height);
            ShowRowInArea(Row, Panel1->contentsRect());
            NextTop += Row.Height;
            TotalHeight = NextTop;
        }
    }

    Reuse.FreeRest();
    // Keep a rebuilt list where the user scrolled it.
    if (Rebuild && ScrollPos > 0)
        KeepScrollPosition(*this);
    FitHeightToRows(*this, TotalHeight);
    ShowKeyboardSelection();
}

void TMainForm::ClearTaskList()
{
    if (!ListView)
        return;
    auto& Rows = ListView->Rows;
    // The rows leave the list; none is freed here, as a row may be the one
    // whose event is being handled right now (a double click that edits its
    // task). The pass that follows takes them up again or hides and frees
    // them (see TRowReuse::FreeRest), so that a row taken up again at its
    // place is never hidden and shown, which would repaint it whole.
    for (auto It = Rows.rbegin(); It != Rows.rend(); ++It)
        ListView->Released.push_back(std::move(*It));
    Rows.clear();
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
    // Many tasks share a text ("3 days"): measure each text once.
    std::unordered_map<std::string, int> Widths;
    const TFinishWalk Finish(*Events, Now, Settings.ShowAllEvents);
    TWalkItem Item;
    while (Events->NextItem(Now, Settings.ShowAllEvents, Item)) {
        auto [It, New] = Widths.try_emplace(Item.TimeText, 0);
        if (New)
            It->second = Metrics.horizontalAdvance(QString::fromStdString(Item.TimeText));
        TimeTextWidth = std::max(TimeTextWidth, It->second);
    }
}

void TMainForm::ApplyScrollPosition()
{
    const int P = ScrollBar1->value();
    std::vector<TRowGeom> Geom = RowGeometry(*this, Panel1->contentsRect().topLeft());
    StackFromPosition(Geom, P);
    PlaceRows(*this, Geom);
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
    const QRect Client = Panel1->contentsRect();
    std::vector<TRowGeom> Geom = RowGeometry(*this, Client.topLeft());
    const TOverflow Overflow = CountOverflowRows(Geom, Client.height());
    if (Overflow.Count > 0) {
        ShowScrollBar(ScrollBar1, true);
        ScrollBar1->setMaximum(ScrollMaximum(Overflow));
    } else if (ScrollPos == 0) {
        ShowScrollBar(ScrollBar1, false);
    }
    OverflowRows = Overflow.Count;
    ScrollBar1->setValue(ScrollPos);

    if (OverflowRows == 0 && ScrollPos > 0) {
        Geom = RowGeometry(*this, Client.topLeft());
        const TOverflow Now = CountOverflowRows(Geom, Client.height());
        if (Now.LastHiddenHeight > 0 && RoomForHiddenRow(Geom, Client.height(), Now.LastHiddenHeight)) {
            UnscrollOneRow(Geom, ScrollPos);
            PlaceRows(*this, Geom);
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
    for (int i = RowCount() - 1; i >= 0; --i)
        SetWidthIfChanged(Row(i), Width);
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
