// The main window's life: creation, first show, help and the keyboard, and
// the window's events. The tray and hiding (reminder_tray.cpp), closing and
// shutdown (reminder_shutdown.cpp), and the window's place with edge snapping
// and auto-hide (reminder_docking.cpp) have files of their own.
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

void TMainForm::showEvent(QShowEvent* Event)
{
    QMainWindow::showEvent(Event);
    // The frame first, when it is known already: the first show places the
    // window by its outer size (a saved place at an edge stays at the edge).
    FitOuterSize();
    if (!Event->spontaneous())
        FormShow();
}

void TMainForm::wheelEvent(QWheelEvent* Event)
{
    FormMouseWheel(Event);
    QMainWindow::wheelEvent(Event);
}
