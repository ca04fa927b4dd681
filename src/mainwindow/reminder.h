#pragma once
// TMainForm: the program's main window. Start-up (reminder.cpp), the tray
// icon (reminder_tray.cpp), the closing rules and shutdown
// (reminder_shutdown.cpp), edge docking and auto-hide (reminder_docking.cpp),
// and (in the list-view files) the task rows, the reminder timer and the
// alerts.

#include "core.h"
#include "main_environment.h"
#include "close_rules.h"
#include "language.h"
#include "settings.h"
#include "frame_fit.h"
#include "tray_rules.h"

#include <QFont>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QDialog;
class QFrame;
class QMenu;
class QScrollBar;
class QTimer;
class QWheelEvent;
class TClockBar;
class TForm2;
class TMyPanelCl;
class TEdgeStrip;
class TWaitingAlerts;

class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainForm(TMainEnvironment Environment, QWidget* Parent = nullptr);
    ~TMainForm() override;

    // The program entry shows the window through this: normally shown,
    // or left in the tray (or minimised when there is no tray) with
    // MinimizeOnLoad.
    void ShowAtStart();

    // ---- Handlers of start-up, shutdown and window behaviour ----
    void FormCreate();
    void WMCREATE();
    void FormShow();
    void FormCloseQuery(bool& CanClose);
    void FormClose();
    void FormDestroy();
    void ApplicationEventsMinimize();
    void Show1Click();
    void Hide1Click();
    void Exit1Click();
    void Exit2Click();
    void Help2Click();
    // Main menu "About": a new About box each time (reminder_about.cpp).
    void About1Click();
    // Key is a Qt::Key value; true when the key was F1 or Esc.
    bool FormKeyDown(int Key);
    // End of the desktop session is near: save, never ask. True: the session
    // may end. A failed save is reported in a box when BoxAllowed (asked only
    // then; none: always) says so, else on standard error. The program runs
    // on until the desktop ends it (QuitRequested).
    bool WMQueryEndSession(const std::function<bool()>& BoxAllowed = {});
    // SIGTERM, SIGINT, SIGHUP: the program ends, reporting on standard error.
    void TerminationRequested();
    // The desktop ends the program (the session manager at the end of the
    // session): it ends without the close decision.
    void QuitRequested();
    // Tray Exit, a termination signal or the desktop has ended the program, or
    // a close has gone ahead: the timer has stopped for good.
    bool ShutdownStarted() const { return ShuttingDown; }
    void CMMouseEnter();
    void CMMouseLeave();
    void SlideWindow(bool Hide);
    // Every move of the window that the program makes goes through here; it
    // applies the edge snapping unless a slide is running (WM_WINDOWPOSCHANGING).
    void SetBounds(int X, int Y, int W, int H);
    void MoveWindow(int X, int Y);

    // AutoHide turned off: the window comes fully on screen at once, also
    // from its slid-out place; docked when it then touches an edge.
    void BringFullyOnScreen();
    // Brings the window back from the tray or the minimised state without
    // touching the tray's default item (used by alerts).
    void BringWindowBack();
    // Normal, minimised (which includes hidden in the tray) or maximised.
    TWindowState FormState() const;
    // The outer rectangle of the window (frame included).
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    // Gives a control (a row, a label, a gauge) the window's mouse-move and
    // mouse-up handlers, so that dragging on it drags the window.
    void InstallFormMouseHandlers(QWidget* Control);
    // Runs every two seconds while there is something to watch (the window
    // hidden or minimised, or its icon not up yet): a window hidden to a tray
    // that has gone away is minimised instead, so it is never stranded; a
    // tray that has come puts the icon up and takes a window that is
    // minimised only for want of it.
    void CheckTray();
    // The tray menu's current default item (Show1 or Hide1).
    QAction* TrayDefault() const;
    bool IsHiddenToTray() const { return HiddenToTray; }

    // ---- Settings (to-do.ini) and texts (language.lng) ----
    // Read in FormCreate, the settings written back whole in FormDestroy;
    // changed in between only by the options dialog.
    TSettings Settings;
    TTexts Texts;
    // Step 4 of FormCreate: the texts of the language file; the menu
    // captions are set from them at once.
    void LoadLanguageFile();
    // Step 5 of FormCreate: the settings, the autostart entry brought in line,
    // and with SavePosSize the saved geometry (each move through the edge
    // snapping; a geometry off every screen comes back onto the nearest one).
    void LoadSettingsFile();
    // Writes the options and the window's geometry at this moment (its
    // slid-out Left when slid out); a failure is shown as "Unable to write to
    // <full path>".
    void WriteSettingsFile();
    // Puts the menu texts on the menu items.
    void ApplyMenuTexts();
    // Main menu "Customize": the options dialog.
    void Cust1Click();

    // ---- Window state ----
    bool ExitRequested = false;
    bool Docked = false;
    bool SlidOut = false;
    bool Sliding = false;
    bool FirstShow = false;

    TMainEnvironment Env;
    // The task list; lives from FormCreate to FormDestroy.
    std::unique_ptr<CEvent> Events;

    // ---- Controls ----
    QMenu* Actions1 = nullptr;
    QAction* Add1 = nullptr;
    QAction* Changefont2 = nullptr;
    QAction* Cust1 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* Help2 = nullptr;
    QAction* About1 = nullptr;
    QMenu* PopupMenu = nullptr;
    TClockBar* RxClock1 = nullptr;
    QSystemTrayIcon* RxTrayIcon1 = nullptr;
    QMenu* RxPopupMenu1 = nullptr;
    QAction* Show1 = nullptr;
    QAction* Hide1 = nullptr;
    QAction* Exit2 = nullptr;
    // Stands in for the window while it is slid out: a 4-pixel strip at the
    // screen edge that brings the window back when the pointer enters it.
    std::unique_ptr<TEdgeStrip> EdgeStrip;

    // ======== List view, reminder timer and alerts ========
    // (reminder_listview.cpp, reminder_drag.cpp, reminder_alerts.cpp; more
    // private members of the list view and the alerts may be added here)
    void BuildTaskList();
    void ClearTaskList();
    void MeasureTimeTexts();
    void ApplyScrollPosition();
    void ScrollBar1Change();
    void FormResize();
    void FormMouseWheel(QWheelEvent* Event);
    // Buttons: the mouse buttons held during the move.
    void FormMouseMove(Qt::MouseButtons Buttons);
    void FormMouseUp();
    void WMInitMenu();
    void Timer1Timer();
    void QueueAlert(const std::string& ShortText, const std::string& LongText,
                    TDateTime Deadline);
    void ShowAlerts();

    std::vector<TAlertItem> PendingAlerts;
    int TimeTextWidth = 0;
    bool RebuildRequested = false;
    int ScrollPos = 0;
    int OverflowRows = 0;
    int SelectedTask = 0;
    bool DragBlocked = false;
    QPoint LastCursor;
    QPoint DockAnchor;
    bool DockAnchorSet = false;
    QFont ListFont;
    // The list area (single border) and its scroll bar (vertical, width 16,
    // hidden at start).
    QFrame* Panel1 = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    // The reminder timer, 1000 ms.
    QTimer* Timer1 = nullptr;
    // Rows in list order and what the list view and the alerts keep between
    // passes (listview_state.h).
    struct TListViewState;
    struct TListViewStateDeleter {
        void operator()(TListViewState* State) const;
    };
    std::unique_ptr<TListViewState, TListViewStateDeleter> ListView;
    TListViewState& ListViewState();
    int RowCount() const;
    // The widget of the row at Index in list order; nullptr past the end and
    // for a row that is not in the list area (only those have widgets).
    class TMyPanelCl* Row(int Index) const;
    // The row under the pointer (its widget is Hot; the last one in list
    // order when several are); nullptr when none.
    class TMyPanelCl* HotRow() const;
    // The row at Index is scrolled out of view above the list area.
    bool RowScrolledOut(int Index) const;
    // The task shown by the row at Index in list order, with or without a
    // widget; -1 past the end.
    int RowTaskIndex(int Index) const;
    // An error escaped a tick: tell the user, once per run.
    void ReportTickError(const std::string& What);
    // ======== end of list view, reminder timer and alerts ========

    // ======== Task commands and menus (reminder_commands.cpp, the keys in
    // reminder_keyboard.cpp) ========
    // The context menu PopupMenu, on the list area and on every row.
    QAction* N1 = nullptr;
    QAction* Remove1 = nullptr;
    QAction* Edit1 = nullptr;
    QAction* Changefont1 = nullptr;
    QMenu* Selecttypeshowinttime1 = nullptr;
    QMenu* Forthistask1 = nullptr;
    QAction* ThNormal = nullptr;
    QAction* ThHour = nullptr;
    QAction* ThDays = nullptr;
    QAction* ThMonth = nullptr;
    QAction* ThYears = nullptr;
    QMenu* Foralltasks1 = nullptr;
    QAction* AllNormal = nullptr;
    QAction* AllHours = nullptr;
    QAction* AllDays = nullptr;
    QAction* AllMonth = nullptr;
    QAction* AllYear = nullptr;
    QMenu* Sort1 = nullptr;
    QAction* N5 = nullptr;
    QAction* N6 = nullptr;

    // The context menu is being opened by a right click on the empty part of
    // the list area.
    bool PopupOnEmpty = false;
    // The font the font dialog starts from: the list's font at start, then
    // the one last chosen.
    QFont FontDialogFont;

    void Panel1MouseDown(Qt::MouseButton Button, const QPoint& At);
    // The context menu is about to open: which task it acts on, what is
    // enabled and checked.
    void PopupMenuPopup();
    void FormDblClick();
    void AddTask();
    void EditTask();
    void RemoveTask();
    void ChangeListFont();
    // Index AllTasks: every task.
    void SetTaskFormat(int Index, int Format);

    void N1Click();
    void Add1Click();
    void Edit1Click();
    void Remove1Click();
    void Changefont1Click();
    void Changefont2Click();
    void ThNormalClick();
    void ThHourClick();
    void ThDaysClick();
    void ThMonthClick();
    void ThYearsClick();
    void AllNormalClick();
    void AllHoursClick();
    void AllDaysClick();
    void AllMonthClick();
    void AllYearClick();
    void N5Click();
    void N6Click();

    // The keyboard in the list: the Menu key and Shift+F10 open the context
    // menu over the keyboard's row, Insert adds a task, Delete removes the
    // row's task, Enter edits it, the arrow keys, Home and End choose the
    // row. True when the key was one of these.
    bool ListKeyDown(int Key, Qt::KeyboardModifiers Modifiers);
    // The row the keyboard acts on (the one last selected, else the first);
    // -1 when the list has no row.
    int KeyboardRow() const;
    // Marks the keyboard's row as selected (while the window is active).
    void ShowKeyboardSelection();
    // ======== end of task commands and menus ========

    // ======== Reminders that wait (reminder_waiting.cpp) ========
    // The reminders that wait for their boxes: the pending alerts whose boxes
    // have not been closed, then those a tick has taken and not yet queued.
    std::vector<TAlertItem> WaitingAlerts() const;
    // The waiting reminders may have changed: they are kept in the file
    // beside the task file, the tray icon shows them (its second look, a
    // line in its hint), and the desktop notices go once none waits.
    void WaitingChanged();
    // The tray icon's hint: the nearest task's and how many reminders wait.
    void ShowTrayHint();
    // Milliseconds from now to the next tick: just after the next whole
    // second, or just after a pending alert's deadline before it.
    int NextTickDelay();
    // Alerts a tick has taken from the task list and not yet queued.
    std::vector<TAlertItem> TakenNotQueued;
    // Boxes of the pending alerts closed by the user in the ShowAlerts under
    // way (they wait no more).
    std::size_t AlertsShown = 0;
    // ======== end of reminders that wait ========

protected:
    void closeEvent(QCloseEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void moveEvent(QMoveEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void CreateControls();
    void CreateMenus();
    void CreateContextMenu();
    void ApplyContextMenuTexts();
    // Opens the context menu over the keyboard's row.
    void PopupFromKeyboard();
    // A new editor dialog of the commands gets its caption and its texts.
    void PrepareEditor(TForm2& Dialog, const QString& Caption);
    // Shows a dialog of a command modally; its result.
    int RunDialog(QDialog& Dialog);
    // Brings the row at Index into the list area (also a row that has no
    // widget yet: every row has the same height).
    void ScrollRowIntoView(int Index);
    // Saves after a command; a failure is told, and the tasks stay in memory
    // for the next save.
    void SaveAfterCommand();
    // The task read before a dialog is no longer in the list.
    void TaskChangedMeanwhile(const TEventItem& Read);
    bool FindMenuTargetAgain();
    void SelectedTaskFormat(int Format);
    void ChooseKeyboardRow(int Row);
    void CreateTray();
    // Notes about the task files found at start (a damaged task file, tasks
    // kept in rescue files), shown once the message loop runs.
    void ShowStartNotes();
    QStringList StartNotes;
    void HideToTray(TWindowPath Path);
    void MoveRaw(int X, int Y);
    void ShowSlidOutStrip();
    void ShowFromTray();
    void TrayActivated(QSystemTrayIcon::ActivationReason Reason);
    TTrayHost TrayHost() const;
    void RunTrayDefault();
    void SetTrayDefault(QAction* Item);
    bool TrayIsThere();
    void SaveTasksReporting();
    // Where a failure of the shutdown's save is told: a box for the user, or
    // standard error when no one waits for a click.
    enum class TReportTo { User, StandardError };
    // Tray Exit, a termination signal, the desktop's quit: the program ends,
    // whatever the save gives, without the close decision; the save runs
    // once. A second request while the first reports ends it at once.
    void EndProgram(TReportTo ReportTo);
    // Saves the tasks for a shutdown. Empty when they are safe (saved now, or
    // the file already holds them, or this very list was already kept and
    // reported); otherwise what failed and where the tasks went instead (a
    // rescue file), for the caller to report.
    QString SaveForShutdown();
    // The shutdown keeps the reminders that wait, with those a pass raised
    // that no tick has taken (the close's own pass), before the tasks are
    // saved without their alerts. Empty, or what failed, for the caller to
    // report.
    QString KeepWaitingForShutdown();
    // Reads the waiting reminders kept by an earlier run and queues them.
    void RestoreWaitingAlerts();
    // The first tick offers the queued reminders of an earlier run as an
    // alert that arrives now.
    void OfferPendingAlerts();
    // Shows the pending alerts now where the window's state allows it,
    // bringing the window back first where it must; false when they wait.
    bool ShowAlertsIfAllowed();
    void PostNotice(const TAlertItem& Alert);
    void ReportWaitingError(const std::string& What);
    std::unique_ptr<TWaitingAlerts> WaitingFile;
    // The reminders read at start: a task list that was not saved after they
    // were raised raises them again, and those twins are dropped.
    std::vector<TAlertItem> RestoredAlerts;
    bool OfferRestored = false;
    // How many reminders the tray icon shows as waiting.
    std::size_t WaitingShown = 0;
    bool WaitingErrorReported = false;
    bool WaitingLossReported = false;
    void ReportShutdownFailure(const QString& Text, TReportTo ReportTo);
    // Judges a move the window manager made once the window has kept still.
    void SnapSettledMove();
    void CentreOnDesktop();
    // Gives the window its outer size for the frame the window manager
    // reports now (frame_fit.h); run when the window is shown, when the
    // report changes, and when the client size changes.
    void FitOuterSize();

    TTrayClickFilter TrayClicks;
    QTimer* TrayWatch = nullptr;
    bool HiddenToTray = false;
    // Minimised where a tray would have hidden it (there was none then).
    bool MinimizedForNoTray = false;
    bool TrayShown = false;
    bool Destroyed = false;
    // The client size the program set and the frame it was set for.
    TOuterFit OuterFit;
    bool InShowFromTray = false;
    // The shutdown is certain; nothing may start the timer or change the list
    // from here on.
    bool ShuttingDown = false;
    TReportTo ShutdownReportTo = TReportTo::User;
    // The list (its file image) whose failed save was last reported with its
    // rescue file: the same list is not written or reported twice. A tick
    // means the program runs on: the next shutdown reports afresh.
    std::optional<std::string> ReportedUnsaved;
    // The window's Left while it is slid out (the window itself is hidden
    // then, and the strip stands in for it).
    int SlidLeft = 0;
    // The context menu is opened from the keyboard over this row.
    std::optional<int> KeyboardPopupRow;
    // The task the context menu was opened over, as it was then. The menu
    // does not stop the timer: a tick while it is open may sort the list or
    // add a kept occurrence, so its commands find their task again by this
    // record. The keyboard and a double-click choose their task themselves.
    struct TMenuTarget {
        int Task = -1;
        TEventItem Record;
    };
    std::optional<TMenuTarget> MenuTarget;
    // The keyboard's row when last shown (also one scrolled off, which has
    // no widget), the widget marked for it, and the task it showed then.
    // Widgets are taken up by other rows as the list scrolls: every layout
    // of the rows shows the mark again.
    QPointer<TMyPanelCl> SelectionShownOn;
    int SelectionShownRow = -1;
    int SelectionShownTask = -1;
    QObject* CommandInput = nullptr;
    // Edge snapping of window-manager moves: the position we last answered
    // with a move, so that a window manager refusing it is not fought.
    QPoint LastSnapFrom{-100000, -100000};
    // Window-manager moves are judged once the window has kept still for a
    // moment: by then a maximise or a restore has announced its new state,
    // which may come after its new geometry.
    QTimer* SnapTimer = nullptr;
    // The outer size at the last judged move of a normal window. A move that
    // comes with another size is a maximise, a restore or a resize, not a
    // move to snap.
    QSize SettledSize;
    // Where the program itself last put the window (already snapped, or the
    // end of a slide).
    QPoint PlacedAt{-100000, -100000};
};
