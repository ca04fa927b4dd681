#pragma once
// A main window over a task file in a temporary directory, with the clock,
// the screen, the pointer and the message boxes in the test's hands. The
// reminder timer is stopped: tests run its ticks themselves.

#include "core.h"
#include "myTPanel.h"
#include "reminder.h"
#include "test_program_files.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QStringList>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct TTaskSpec {
    TTaskSpec(std::string ShortText, TDateTime Start, TDateTime Deadline, bool Once = true,
              bool Monday = false, bool ShowOld = false, bool AlertPending = true,
              std::vector<std::string> LongText = {})
        : ShortText(std::move(ShortText)), Start(Start), Deadline(Deadline), Once(Once),
          Monday(Monday), ShowOld(ShowOld), AlertPending(AlertPending),
          LongText(std::move(LongText))
    {
    }
    std::string ShortText;
    TDateTime Start;
    TDateTime Deadline;
    bool Once;
    bool Monday;        // a weekly task (Once false) recurs on Mondays
    bool ShowOld;
    bool AlertPending;
    std::vector<std::string> LongText;
};

class TFormFixture : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    TDateTime Now = 0;
    QPoint Cursor;
    QRect Screen{0, 0, 1024, 768};
    QRect Work{0, 0, 1024, 738};
    std::vector<QString> Warnings;
    std::vector<QString> Errors;
    // Desktop notices posted (title, then body) and how often they were
    // withdrawn.
    std::vector<std::pair<QString, QString>> Notices;
    int NoticesWithdrawn = 0;
    // Runs inside the warning box, as if the user did something meanwhile.
    std::function<void()> DuringWarning;
    std::function<TDateTime()> ClockOverride;
    // Play the user in the commands' dialogs and questions (no modal loop);
    // unset, every dialog is cancelled and every question answered No.
    std::function<int(QDialog&)> DialogAnswer;
    std::function<bool()> YesNoAnswer;
    std::function<bool(QFont&)> FontAnswer;
    int Dialogs = 0;
    QStringList YesNoQuestions;   // "caption|text"
    std::unique_ptr<TMainForm> Form;

    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    void TearDown() override
    {
        Form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void WriteTasks(const std::vector<TTaskSpec>& Tasks)
    {
        CEvent Store(Dir.path().toStdString() + "/");
        for (const TTaskSpec& T : Tasks)
            Store.Add(T.ShortText, T.LongText, T.Deadline, T.Start, T.Once, !T.Once, false,
                      T.Monday, false, false, false, false, false, T.ShowOld, false,
                      T.AlertPending);
        Store.Save();
    }

    TMainEnvironment Environment()
    {
        TMainEnvironment Env;
        Env.Clock = [this] { return ClockOverride ? ClockOverride() : Now; };
        Env.WorkArea = [this] { return Work; };
        Env.ScreenGeometry = [this] { return Screen; };
        Env.CursorPos = [this] { return Cursor; };
        Env.Warning = [this](QWidget*, const QString& Caption, const QString& Text) {
            EXPECT_EQ(Caption, QStringLiteral("Warning"));
            Warnings.push_back(Text);
            if (DuringWarning) {
                auto Once = std::move(DuringWarning);
                DuringWarning = nullptr;
                Once();
            }
        };
        Env.Question = [](QWidget*, const QString&, const QString&) { return true; };
        Env.RunDialog = [this](QDialog& Dialog) {
            ++Dialogs;
            return DialogAnswer ? DialogAnswer(Dialog) : int(QDialog::Rejected);
        };
        Env.YesNo = [this](QWidget*, const QString& Caption, const QString& Text) {
            YesNoQuestions << Caption + QLatin1Char('|') + Text;
            return YesNoAnswer ? YesNoAnswer() : false;
        };
        Env.ChooseFont = [this](QWidget*, QFont& Font) { return FontAnswer ? FontAnswer(Font) : false; };
        Env.Error = [this](QWidget*, const QString& Text) { Errors.push_back(Text); };
        Env.TrayAvailable = [] { return true; };
        Env.OpenDocument = [](const QString&) {};
        Env.Notify = [this](const QString& Summary, const QString& Body) {
            Notices.emplace_back(Summary, Body);
        };
        Env.WithdrawNotices = [this] { ++NoticesWithdrawn; };
        Env.Quit = [] {};
        Env.Files = ProgramFilesIn(Dir.path());
        Env.ApplyAutostart = [](bool) {};
        Env.WorkAreas = [this] { return std::vector<QRect>{Work}; };
        return Env;
    }

    void CreateForm(bool Show = true)
    {
        Form = std::make_unique<TMainForm>(Environment());
        Form->Timer1->stop();
        if (Show) {
            Form->show();
            QCoreApplication::processEvents();
        }
    }

    void Tick()
    {
        Form->Timer1Timer();
        EXPECT_TRUE(Form->Timer1->isActive());
        Form->Timer1->stop();
    }

    // Frees the rows a rebuild let go of.
    static void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QString TimeText(int Row) const { return Form->Row(Row)->TimeLabel()->text(); }
    QString DescText(int Row) const { return Form->Row(Row)->DescLabel()->text(); }
};

inline TDateTime Seconds(double S) { return S / 86400.0; }
