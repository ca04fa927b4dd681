// The main window's life: creation, first show, the tray, hiding and showing,
// the closing rules, help, the end of the session and shutdown, edge snapping
// and auto-hide.
#include "reminder.h"

#include "app_icon.h"
#include "clock_bar.h"
#include "docking.h"
#include "edge_strip.h"
#include "menu_log.h"
#include "ListFont.h"
#include "shutdown_rescue.h"
#include "waiting_alerts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QStyleHints>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <chrono>
#include <utility>

namespace {

// The window's outer size as designed.
constexpr int DesignWidth = 219;
constexpr int DesignHeight = 379;

// Marks the controls that drag the window (the list area, the clock bar, the
// rows and their parts).
constexpr const char* FormMouseProperty = "norvellaFormMouse";

// How long the window must keep still before a window-manager move is judged.
constexpr int SnapSettleMs = 150;

std::int64_t MonotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QString LoadProblemText(const TLoadReport& Report, const std::string& FileName)
{
    const QString Path = QString::fromStdString(FileName);
    const QString Reason = QString::fromStdString(Report.Reason);
    if (!Report.Readable)
        return QStringLiteral("%1\n\nNorvella starts with an empty task list. Before it next "
                              "saves, the file is kept beside it as \"%2.damaged\" (or "
                              "\"%2.damaged-2\" and so on when that name is taken).")
            .arg(Reason, Path);
    return QStringLiteral("The task file \"%1\" is damaged: %2.\n\nThe %3 tasks before the "
                          "damage have been read. Before Norvella next saves, the damaged "
                          "original is kept beside it as \"%1.damaged\" (or \"%1.damaged-2\" "
                          "and so on when that name is taken).")
        .arg(Path, Reason, QString::number(Report.Records));
}

}   // namespace

TMainForm::TMainForm(TMainEnvironment Environment, QWidget* Parent)
    : QMainWindow(Parent), Env(std::move(Environment))
{
    TrayClicks.SetInterval(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    CreateControls();
    CreateMenus();
    CreateTray();
    CentreOnDesktop();
    FormCreate();
    WMCREATE();
    LogMenusWhenShown(this);
}

TMainForm::~TMainForm()
{
    FormDestroy();
    // The window's own events from here on (hiding, deactivation) find its
    // members gone: the commands stop listening first.
    delete CommandInput;
    CommandInput = nullptr;
}

// ---------------------------------------------------------------- design

void TMainForm::CreateControls()
{
    setWindowTitle(QStringLiteral("Norvella 1.1"));
    setWindowIcon(NorvellaIcon());
    resize(DesignWidth, DesignHeight);
    OuterFit = {QSize(DesignWidth, DesignHeight), QSize(0, 0)};

    auto* Central = new QWidget(this);
    setCentralWidget(Central);
    auto* Column = new QVBoxLayout(Central);
    Column->setContentsMargins(0, 0, 0, 0);
    Column->setSpacing(0);
    auto* Row = new QHBoxLayout;
    Row->setContentsMargins(0, 0, 0, 0);
    Row->setSpacing(0);

    ListFont = DefaultListFont();

    Panel1 = new QFrame(Central);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel1->setLineWidth(1);
    Panel1->setFont(ListFont);
    ScrollBar1 = new QScrollBar(Qt::Vertical, Central);
    ScrollBar1->setFixedWidth(16);
    ScrollBar1->setMinimum(0);
    ScrollBar1->setPageStep(0);
    ScrollBar1->setEnabled(false);
    ScrollBar1->hide();
    Row->addWidget(Panel1, 1);
    Row->addWidget(ScrollBar1);
    Column->addLayout(Row, 1);

    RxClock1 = new TClockBar(Env.Clock, Central);
    Column->addWidget(RxClock1);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    // Each tick is aimed at a whole second of the wall clock (see Timer1Timer).
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
    SnapTimer = new QTimer(this);
    SnapTimer->setSingleShot(true);
    SnapTimer->setInterval(SnapSettleMs);
    connect(SnapTimer, &QTimer::timeout, this, &TMainForm::SnapSettledMove);
    // A window manager may report its frame only a while after the window
    // was mapped, or change it (another theme, another window manager).
    if (Env.WatchReportedFrame)
        Env.WatchReportedFrame(*this, [this] { FitOuterSize(); });
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this] { ScrollBar1Change(); });

    EdgeStrip = std::make_unique<TEdgeStrip>();
    EdgeStrip->setWindowIcon(windowIcon());
    connect(EdgeStrip.get(), &TEdgeStrip::Entered, this, &TMainForm::CMMouseEnter);

    // Keyboard preview: F1 and Esc reach the window whichever control has
    // the focus.
    qApp->installEventFilter(this);
}

void TMainForm::CreateMenus()
{
    Actions1 = menuBar()->addMenu(QStringLiteral("Action's"));
    Add1 = Actions1->addAction(QStringLiteral("Add task"));
    Changefont2 = Actions1->addAction(QStringLiteral("Change font"));
    Cust1 = Actions1->addAction(QStringLiteral("Customize"));
    Actions1->addSeparator();
    Exit1 = Actions1->addAction(QStringLiteral("Exit"));
    Help1 = menuBar()->addMenu(QStringLiteral("Help"));
    Help2 = Help1->addAction(QStringLiteral("F1 Help"));
    Help1->addSeparator();
    About1 = Help1->addAction(QStringLiteral("About"));
    connect(Add1, &QAction::triggered, this, &TMainForm::Add1Click);
    connect(Changefont2, &QAction::triggered, this, &TMainForm::Changefont2Click);
    connect(Cust1, &QAction::triggered, this, &TMainForm::Cust1Click);
    connect(Exit1, &QAction::triggered, this, &TMainForm::Exit1Click);
    connect(Help2, &QAction::triggered, this, &TMainForm::Help2Click);
    connect(About1, &QAction::triggered, this, &TMainForm::About1Click);
    for (QMenu* Menu : {Actions1, Help1})
        connect(Menu, &QMenu::aboutToShow, this, &TMainForm::WMInitMenu);

    CreateContextMenu();
}

void TMainForm::CreateTray()
{
    RxPopupMenu1 = new QMenu(this);
    Show1 = RxPopupMenu1->addAction(QStringLiteral("Show"));
    Hide1 = RxPopupMenu1->addAction(QStringLiteral("Hide"));
    RxPopupMenu1->addSeparator();
    Exit2 = RxPopupMenu1->addAction(QStringLiteral("Exit"));
    RxPopupMenu1->setDefaultAction(Hide1);
    connect(Show1, &QAction::triggered, this, &TMainForm::Show1Click);
    connect(Hide1, &QAction::triggered, this, &TMainForm::Hide1Click);
    connect(Exit2, &QAction::triggered, this, &TMainForm::Exit2Click);

    RxTrayIcon1 = new QSystemTrayIcon(windowIcon(), this);
    RxTrayIcon1->setToolTip(QStringLiteral("Norvella"));
    RxTrayIcon1->setContextMenu(RxPopupMenu1);
    connect(RxTrayIcon1, &QSystemTrayIcon::activated, this, &TMainForm::TrayActivated);
    TrayIsThere();
    TrayWatch = new QTimer(this);
    TrayWatch->setInterval(2000);
    connect(TrayWatch, &QTimer::timeout, this, &TMainForm::CheckTray);
    TrayWatch->start();
}

void TMainForm::CentreOnDesktop()
{
    const QRect Screen = Env.ScreenGeometry();
    MoveWindow(Screen.x() + (Screen.width() - Width()) / 2,
               Screen.y() + (Screen.height() - Height()) / 2);
}

// ---------------------------------------------------------------- start-up

void TMainForm::FormCreate()
{
    Timer1->stop();
    DockAnchorSet = false;
    RebuildRequested = false;
    InstallFormMouseHandlers(Panel1);
    InstallFormMouseHandlers(RxClock1);
    InstallFormMouseHandlers(centralWidget());
    LoadLanguageFile();
    LoadSettingsFile();
    ScrollPos = 0;
    OverflowRows = 0;
    ExitRequested = false;
    PendingAlerts.clear();
    Events = std::make_unique<CEvent>(QFile::encodeName(Env.Files.DataDir).toStdString());
    const TLoadReport& Report = Events->LoadReport();
    if (!Report.Readable || !Report.Complete)
        StartNotes << LoadProblemText(Report, Events->GetFileName());
    // Tasks an earlier run could not save: named at every start until the
    // user has moved the files away.
    const std::vector<std::string> Rescued =
        FindRescueFiles(Events->GetFileName(), Env.RescueDir.toStdString());
    if (!Rescued.empty())
        StartNotes << QString::fromStdString(RescueFilesFoundText(Events->GetFileName(), Rescued));
    // Reminders an earlier run kept waiting, queued before the first tick.
    RestoreWaitingAlerts();
    // Shown once the program runs, so that a termination signal or the
    // tray's Exit can end it while one of them is open.
    if (!StartNotes.isEmpty())
        QMetaObject::invokeMethod(this, &TMainForm::ShowStartNotes, Qt::QueuedConnection);
    FontDialogFont = ListFont;
    if (Settings.Ascending)
        Events->Sort(false);
    else if (Settings.Descending)
        Events->Sort(true);
    ScrollBar1->hide();
    BuildTaskList();
    const QRect Work = Env.WorkArea();
    Docked = IsDocked(Left(), Width(), Work.x() + Work.width());
    Sliding = false;
    FirstShow = true;
    Timer1->start(NextTickDelay());
}

void TMainForm::ShowStartNotes()
{
    const QStringList Notes = std::exchange(StartNotes, {});
    const QPointer<TMainForm> Self(this);
    for (const QString& Note : Notes) {
        if (!Self || ShuttingDown || !Env.Warning)
            return;
        Env.Warning(this, QStringLiteral("Warning"), Note);
    }
}

void TMainForm::WMCREATE()
{
    if (Settings.MinimizeOnLoad)
        SetTrayDefault(Show1);
}

void TMainForm::ShowAtStart()
{
    if (!Settings.MinimizeOnLoad) {
        show();
        return;
    }
    if (TrayIsThere()) {
        HiddenToTray = true;   // only the tray icon shows
    } else {
        showMinimized();       // no tray: never strand the window
        MinimizedForNoTray = true;
    }
}

void TMainForm::FormShow()
{
    if (!FirstShow)
        return;
    if (Settings.SavePosSize) {
        MoveWindow(Left(), Settings.Window.Y);
        MoveWindow(Settings.Window.X, Top());
    }
    FirstShow = false;
}

void TMainForm::FitOuterSize()
{
    // A window manager reports the frame of a normal window that is shown;
    // a maximised one has another frame, and a hidden one may have none.
    if (!Env.ReportedFrame || !isVisible() || windowState() != Qt::WindowNoState)
        return;
    const TRefit Next = RefitOuterSize(OuterFit, size(), Env.ReportedFrame(*this));
    OuterFit = Next.Fit;
    if (!Next.Resize)
        return;
    // A fixed border (AutoResize) is fixed at the new size.
    if (minimumSize() == maximumSize())
        setFixedSize(OuterFit.Client);
    else
        resize(OuterFit.Client);
}

// ---------------------------------------------------------------- geometry

int TMainForm::Left() const
{
    return SlidOut ? SlidLeft : frameGeometry().x();
}

int TMainForm::Top() const
{
    return frameGeometry().y();
}

int TMainForm::Width() const
{
    return frameGeometry().width();
}

int TMainForm::Height() const
{
    return frameGeometry().height();
}

void TMainForm::MoveRaw(int X, int Y)
{
    PlacedAt = QPoint(X, Y);
    move(X, Y);
}

void TMainForm::SetBounds(int X, int Y, int W, int H)
{
    if (!Sliding) {
        const TSnapResult Snap = SnapToEdges(X, Y, W, H, Env.WorkArea());
        X = Snap.X;
        Y = Snap.Y;
        Docked = Snap.Docked;
    }
    const QSize Frame = frameGeometry().size() - geometry().size();
    if (QSize(W, H) != frameGeometry().size()) {
        resize(W - Frame.width(), H - Frame.height());
        OuterFit = {size(), Frame};
    }
    MoveRaw(X, Y);
}

void TMainForm::MoveWindow(int X, int Y)
{
    SetBounds(X, Y, Width(), Height());
}

TWindowState TMainForm::FormState() const
{
    if (HiddenToTray || isMinimized())
        return TWindowState::wsMinimized;
    if (isMaximized())
        return TWindowState::wsMaximized;
    return TWindowState::wsNormal;
}

// ---------------------------------------------------------------- tray

bool TMainForm::TrayIsThere()
{
    const bool There = Env.TrayAvailable && Env.TrayAvailable();
    if (There && !TrayShown) {
        RxTrayIcon1->show();
        TrayShown = true;
    }
    return There;
}

void TMainForm::CheckTray()
{
    // Asking whether there is a tray may be a round trip to the desktop bus
    // (StatusNotifier hosts): ask only while the answer can change something.
    // Every hiding asks for itself.
    if (TrayShown && !HiddenToTray && !MinimizedForNoTray) {
        // Nothing to watch: the watch sleeps until a tick finds the window
        // hidden or minimised again (Timer1Timer), so that the window up
        // with its icon has no wakeups of its own.
        TrayWatch->stop();
        return;
    }
    if (TrayIsThere()) {
        // A window minimised only for want of a tray goes to the tray that
        // has come.
        if (MinimizedForNoTray && isMinimized()) {
            HiddenToTray = true;
            hide();
        }
        MinimizedForNoTray = false;
        return;
    }
    if (!HiddenToTray)
        return;
    HiddenToTray = false;
    showMinimized();
    MinimizedForNoTray = true;
}

QAction* TMainForm::TrayDefault() const
{
    return RxPopupMenu1->defaultAction();
}

void TMainForm::SetTrayDefault(QAction* Item)
{
    RxPopupMenu1->setDefaultAction(Item);
}

TTrayHost TMainForm::TrayHost() const
{
    return Env.TrayOnStatusNotifierHost && Env.TrayOnStatusNotifierHost(*RxTrayIcon1)
               ? TTrayHost::StatusNotifier
               : TTrayHost::XEmbed;
}

void TMainForm::TrayActivated(QSystemTrayIcon::ActivationReason Reason)
{
    TTrayReport Kind = TTrayReport::Other;
    if (Reason == QSystemTrayIcon::Trigger)
        Kind = TTrayReport::Trigger;
    else if (Reason == QSystemTrayIcon::DoubleClick)
        Kind = TTrayReport::DoubleClick;
    else if (Reason == QSystemTrayIcon::Context)
        Kind = TTrayReport::Context;
    switch (TrayClicks.Report(TrayHost(), Kind, MonotonicMs())) {
    case TTrayAction::RunDefault:
        RunTrayDefault();
        break;
    case TTrayAction::OpenMenu:
        // The host's ContextMenu(x, y) reaches us without its point; the
        // pointer is where the user has just clicked the icon.
        RxPopupMenu1->popup(Env.CursorPos());
        break;
    case TTrayAction::None:
        break;
    }
}

void TMainForm::RunTrayDefault()
{
    if (QAction* Item = TrayDefault())
        Item->trigger();
}

// ---------------------------------------------------------------- hiding and showing

void TMainForm::HideToTray(TWindowPath Path)
{
    const TTrayDefault Next = TrayDefaultAfter(
        Path, TrayDefault() == Show1 ? TTrayDefault::Show1 : TTrayDefault::Hide1);
    SetTrayDefault(Next == TTrayDefault::Show1 ? Show1 : Hide1);
    if (SlidOut) {
        // Hidden from its slid-out place: it comes back docked at its edge.
        EdgeStrip->hide();
        SlidOut = false;
        const int S = Env.ScreenGeometry().width();
        MoveRaw(SlidLeft < 0 ? 0 : S - Width(), Top());
    }
    if (TrayIsThere()) {
        HiddenToTray = true;
        hide();
    } else {
        showMinimized();
        MinimizedForNoTray = true;
    }
}

void TMainForm::ShowFromTray()
{
    InShowFromTray = true;
    HiddenToTray = false;
    MinimizedForNoTray = false;
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    if (SlidOut) {
        Sliding = true;
        SlideWindow(false);
        Sliding = false;
        SlidOut = false;
    }
    show();
    raise();
    activateWindow();
    InShowFromTray = false;
}

void TMainForm::BringWindowBack()
{
    ShowFromTray();
}

void TMainForm::ApplicationEventsMinimize()
{
    if (TrayIsThere()) {
        HideToTray(TWindowPath::MinimizeButton);
    } else {
        SetTrayDefault(Show1);
        MinimizedForNoTray = true;
    }
}

void TMainForm::Show1Click()
{
    ShowFromTray();
    SetTrayDefault(Hide1);
    ShowAlerts();
}

void TMainForm::Hide1Click()
{
    HideToTray(TWindowPath::TrayHide);
}

// ---------------------------------------------------------------- keys and help

bool TMainForm::FormKeyDown(int Key)
{
    bool Handled = false;
    if (Key == Qt::Key_F1) {
        Env.OpenDocument(Env.Files.HelpFile);
        Handled = true;
    }
    if (Key == Qt::Key_Escape) {
        HideToTray(TWindowPath::EscKey);
        Handled = true;
    }
    return Handled;
}

void TMainForm::Help2Click()
{
    DragBlocked = false;
    Env.OpenDocument(Env.Files.HelpFile);
}

// ---------------------------------------------------------------- closing

void TMainForm::SaveTasksReporting()
{
    if (!Events)
        return;
    try {
        Events->Save();
    } catch (const std::exception& Error) {
        Env.Error(this, QString::fromUtf8(Error.what()));
        throw;
    }
}

QString TMainForm::SaveForShutdown()
{
    // First the reminders that wait: the save below stores their tasks with
    // the alerts cleared.
    const QString WaitingFailure = KeepWaitingForShutdown();
    const auto Report = [&WaitingFailure](const QString& TasksFailure) {
        if (WaitingFailure.isEmpty() || TasksFailure.isEmpty())
            return WaitingFailure + TasksFailure;
        return WaitingFailure + QStringLiteral("\n\n") + TasksFailure;
    };
    if (!Events || Events->MatchesLastSave())
        return Report({});
    std::string Image = SerializeTaskFile(Events->GetItems());
    if (ReportedUnsaved == Image)
        return Report({});
    try {
        Events->Save();
        ReportedUnsaved.reset();
        return Report({});
    } catch (const std::exception& Error) {
        // Nothing may be lost: the tasks go to a rescue file, and the user
        // learns where.
        const TRescueResult Kept = WriteRescueFile(Events->GetItems(), Events->GetFileName(),
                                                   Env.RescueDir.toStdString());
        ReportedUnsaved = std::move(Image);
        return Report(QString::fromStdString(ShutdownSaveFailedText(Error.what(), Kept)));
    }
}

void TMainForm::ReportShutdownFailure(const QString& Text, TReportTo ReportTo)
{
    if (Text.isEmpty())
        return;
    if (ReportTo == TReportTo::StandardError) {
        if (Env.Log)
            Env.Log(Text);
    } else if (Env.Error) {
        Env.Error(this, Text);
    }
}

void TMainForm::EndProgram(TReportTo ReportTo)
{
    if (ShuttingDown) {
        // Asked again while the first request reports: end now.
        Env.Quit();
        return;
    }
    ShuttingDown = true;
    ShutdownReportTo = ReportTo;
    Timer1->stop();
    ReportShutdownFailure(SaveForShutdown(), ReportTo);
    Env.Quit();
}

void TMainForm::FormCloseQuery(bool& CanClose)
{
    try {
        SaveTasksReporting();
    } catch (const std::exception&) {
        // Closing now would lose what could not be saved: stay open. The
        // exit asked for is off too, so the close box hides again later.
        CanClose = false;
        ExitRequested = false;
        return;
    }
    ClearTaskList();
    BuildTaskList();
    switch (CloseDecision(FormState(), Settings.CloseOnlyFromTaskBar, ExitRequested,
                          Settings.AskBeforeExitFromProgram)) {
    case TCloseOutcome::HideToTray:
        CanClose = false;
        HideToTray(TWindowPath::BlockedClose);
        break;
    case TCloseOutcome::Close:
        CanClose = true;
        break;
    case TCloseOutcome::Ask:
        // Ended meanwhile (the tray's Exit, a signal): the list stays as the
        // shutdown saved it.
        if (Env.Question(this, Texts.CaptionClose, Texts.TextClose) || ShuttingDown) {
            CanClose = true;
        } else {
            CanClose = false;
            ExitRequested = false;
            ClearTaskList();
            BuildTaskList();
        }
        break;
    }
}

void TMainForm::FormClose()
{
    // The close goes ahead: from here on the shutdown is certain.
    ShuttingDown = true;
    Timer1->stop();
    EdgeStrip->hide();
    Env.Quit();
}

void TMainForm::Exit1Click()
{
    DragBlocked = false;
    ExitRequested = true;
    close();
}

void TMainForm::Exit2Click()
{
    EndProgram(TReportTo::User);
}

bool TMainForm::WMQueryEndSession(const std::function<bool()>& BoxAllowed)
{
    // A failure is reported; the session still may end.
    const QString Failure = SaveForShutdown();
    if (!Failure.isEmpty())
        ReportShutdownFailure(Failure, !BoxAllowed || BoxAllowed() ? TReportTo::User
                                                                    : TReportTo::StandardError);
    return true;
}

void TMainForm::TerminationRequested()
{
    EndProgram(TReportTo::StandardError);
}

void TMainForm::QuitRequested()
{
    EndProgram(TReportTo::StandardError);
}

void TMainForm::FormDestroy()
{
    if (Destroyed)
        return;
    Destroyed = true;
    ShuttingDown = true;
    Timer1->stop();
    if (Events) {
        // Written once for this shutdown already, unless the list changed
        // since (a pass or the exit question in between). A failure already
        // reported is not reported twice; the task list's own save at its
        // release stays the last safety net.
        ReportShutdownFailure(SaveForShutdown(), ShutdownReportTo);
        Events.reset();
    }
    PendingAlerts.clear();
    WriteSettingsFile();
    TrayWatch->stop();
    SnapTimer->stop();
    EdgeStrip->hide();
    RxTrayIcon1->hide();
}

// ---------------------------------------------------------------- auto-hide

void TMainForm::CMMouseLeave()
{
    const QPoint P = Env.CursorPos();
    if (!PointerOutside(P, Left(), Top(), Width(), Height()))
        return;
    // Already out: a second leave must not slide the strip along the screen.
    if (Docked && Settings.AutoHide && !SlidOut && !Sliding) {
        Sliding = true;
        SlideWindow(true);
        Sliding = false;
        SlidOut = true;
    }
}

void TMainForm::CMMouseEnter()
{
    const QPoint P = Env.CursorPos();
    if (!PointerEntered(P, Left(), Top(), Width(), Height()))
        return;
    if (SlidOut && !Sliding) {
        Sliding = true;
        SlideWindow(false);
        Sliding = false;
        SlidOut = false;
    }
}

void TMainForm::BringFullyOnScreen()
{
    const int S = Env.ScreenGeometry().width();
    const QRect Work = Env.WorkArea();
    const bool WasOut = SlidOut;
    const int L = FullyOnScreenLeft(Left(), Width(), S);
    // Docked only when it now touches an edge: a window in the middle of the
    // screen must not slide off when auto-hide is turned on again.
    Docked = IsDocked(L, Width(), Work.x() + Work.width()) || IsDocked(L, Width(), S);
    SlidOut = false;
    MoveRaw(L, Top());
    if (WasOut) {
        EdgeStrip->hide();
        if (!HiddenToTray)
            show();
    }
}

void TMainForm::ShowSlidOutStrip()
{
    const int S = Env.ScreenGeometry().width();
    EdgeStrip->setGeometry(SlidOutStrip(SlidLeft, Top(), Width(), Height(), S));
    EdgeStrip->show();
    EdgeStrip->raise();
}

void TMainForm::SlideWindow(bool Hide)
{
    const int S = Env.ScreenGeometry().width();
    const std::vector<int> Steps = SlideSteps(Hide, Left(), Width(), S);
    if (Steps.empty())
        return;
    const int T = Top();
    if (Hide) {
        for (int L : Steps)
            MoveRaw(L, T);
        // Window managers keep normal windows partly on screen; the strip
        // stands in for the window until the pointer comes back.
        SlidLeft = Steps.back();
        SlidOut = true;
        ShowSlidOutStrip();
        hide();
    } else {
        EdgeStrip->hide();
        SlidOut = false;
        MoveRaw(Steps.front(), T);
        show();
        for (int L : Steps) {
            MoveRaw(L, T);
            repaint();
        }
    }
}

// ---------------------------------------------------------------- events

void TMainForm::InstallFormMouseHandlers(QWidget* Control)
{
    Control->setMouseTracking(true);
    Control->setProperty(FormMouseProperty, true);
}

bool TMainForm::eventFilter(QObject* Watched, QEvent* Event)
{
    // Installed on the application: sees every event once per receiver, so a
    // mouse move is handled by the first marked control and not passed on.
    if (Watched == qApp && Event->type() == QEvent::Quit) {
        // The desktop ends the program (the session manager at the end of the
        // session). The application would first ask every window to close,
        // and the close decision could refuse.
        QuitRequested();
        return true;
    }
    if (!Watched->isWidgetType())
        return QMainWindow::eventFilter(Watched, Event);
    auto* Control = static_cast<QWidget*>(Watched);
    switch (Event->type()) {
    case QEvent::KeyPress:
        if (Control->window() == this && FormKeyDown(static_cast<QKeyEvent*>(Event)->key()))
            return true;
        break;
    case QEvent::MouseMove:
        if (Control->window() == this && Control->property(FormMouseProperty).toBool()) {
            FormMouseMove(static_cast<QMouseEvent*>(Event)->buttons());
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (Control->window() == this && Control->property(FormMouseProperty).toBool())
            FormMouseUp();
        break;
    case QEvent::Resize:
        // The rows and the scroll bar follow the list area's own size, which
        // the layout gives it after the window's resize.
        if (Control == Panel1)
            FormResize();
        break;
    case QEvent::Wheel:
        // The scroll bar would move three rows a notch by itself; the wheel
        // moves the list one row a notch wherever the pointer is.
        if (Control == ScrollBar1) {
            FormMouseWheel(static_cast<QWheelEvent*>(Event));
            return true;
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(Watched, Event);
}

void TMainForm::closeEvent(QCloseEvent* Event)
{
    if (ShuttingDown) {
        Event->accept();
        return;
    }
    bool CanClose = true;
    FormCloseQuery(CanClose);
    if (!CanClose) {
        Event->ignore();
        return;
    }
    FormClose();
    Event->accept();
}

void TMainForm::showEvent(QShowEvent* Event)
{
    QMainWindow::showEvent(Event);
    // The frame first, when it is known already: the first show places the
    // window by its outer size (a saved place at an edge stays at the edge).
    FitOuterSize();
    if (!Event->spontaneous())
        FormShow();
}

void TMainForm::moveEvent(QMoveEvent* Event)
{
    QMainWindow::moveEvent(Event);
    // Moves made by the window manager (the user dragging the caption) get
    // the same edge snapping as the program's own moves, once the window has
    // kept still.
    SnapTimer->start();
}

void TMainForm::SnapSettledMove()
{
    // Only moves of a normal window snap. A maximise moves the window before
    // it says that it is maximised; answering that move with one of our own
    // would become the place the window is restored to.
    if (Sliding || SlidOut || !isVisible() || windowState() != Qt::WindowNoState) {
        SettledSize = QSize();
        return;
    }
    const QRect Frame = frameGeometry();
    const QRect Work = Env.WorkArea();
    if (Frame.topLeft() == PlacedAt) {
        // Where the program put it, snapped already or at the end of a slide.
        SettledSize = Frame.size();
        return;
    }
    if (Frame.size() != SettledSize) {
        // A maximise, a restore or a resize: not a move.
        SettledSize = Frame.size();
        Docked = IsDocked(Frame.x(), Frame.width(), Work.x() + Work.width());
        return;
    }
    const QPoint At = Frame.topLeft();
    const TSnapResult Snap = SnapToEdges(At.x(), At.y(), Frame.width(), Frame.height(), Work);
    Docked = Snap.Docked;
    if (Snap.X == At.x() && Snap.Y == At.y())
        return;
    if (At == LastSnapFrom)
        return;   // the window manager refused our answer: do not fight it
    LastSnapFrom = At;
    MoveRaw(Snap.X, Snap.Y);
}

void TMainForm::resizeEvent(QResizeEvent* Event)
{
    QMainWindow::resizeEvent(Event);
    FitOuterSize();
    SnapTimer->start();
    FormResize();
}

void TMainForm::changeEvent(QEvent* Event)
{
    QMainWindow::changeEvent(Event);
    if (Event->type() != QEvent::WindowStateChange || InShowFromTray)
        return;
    const auto* Change = static_cast<QWindowStateChangeEvent*>(Event);
    const bool WasMinimized = Change->oldState().testFlag(Qt::WindowMinimized);
    if (isMinimized() && !WasMinimized && isVisible()) {
        QMetaObject::invokeMethod(this, &TMainForm::ApplicationEventsMinimize,
                                  Qt::QueuedConnection);
    } else if (WasMinimized && !isMinimized() && isVisible()) {
        QMetaObject::invokeMethod(this, &TMainForm::Show1Click, Qt::QueuedConnection);
    }
}

void TMainForm::wheelEvent(QWheelEvent* Event)
{
    FormMouseWheel(Event);
    QMainWindow::wheelEvent(Event);
}

void TMainForm::enterEvent(QEnterEvent* Event)
{
    QMainWindow::enterEvent(Event);
    CMMouseEnter();
}

void TMainForm::leaveEvent(QEvent* Event)
{
    QMainWindow::leaveEvent(Event);
    CMMouseLeave();
}
