// A row whose own event handler is still running is never freed under it.
#include "listview_fixture.h"

#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QTest>

#include <functional>

namespace {

const TDateTime Base = EncodeDateTime(2026, 3, 2, 10, 0, 0);

// Runs Handler when Target gets an event of type Type, as a handler of that
// row would (the task editor opened by a double click).
class TEventHook : public QObject {
public:
    TEventHook(QObject* Target, QEvent::Type Type, std::function<void()> Handler)
        : Type(Type), Handler(std::move(Handler))
    {
        Target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        if (Event->type() == Type && Handler) {
            auto Once = std::move(Handler);
            Handler = nullptr;
            Once();
        }
        return false;
    }

private:
    QEvent::Type Type;
    std::function<void()> Handler;
};

class TRowLifetimeTest : public TFormFixture {
protected:
    void SetUp() override
    {
        TFormFixture::SetUp();
        Now = Base;
        WriteTasks({{"One", Base - 1, Base + 1}, {"Two", Base - 1, Base + 2},
                    {"Three", Base - 1, Base + 3}});
        CreateForm();
        ASSERT_EQ(Form->RowCount(), 3);
    }

    // Runs Body from inside the program's own event loop.
    static void InEventLoop(const std::function<void()>& Body)
    {
        QEventLoop Loop;
        QTimer::singleShot(0, &Loop, [&] {
            Body();
            Loop.quit();
        });
        Loop.exec();
    }
};

TEST_F(TRowLifetimeTest, RebuildInsideARowsModalDialogKeepsTheRowUntilItsHandlerReturns)
{
    QPointer<TMyPanelCl> Clicked = Form->Row(2);
    bool AliveAfterDialog = false;
    TEventHook Hook(Clicked, QEvent::MouseButtonDblClick, [&] {
        QDialog Editor(Form.get());
        Editor.setModal(true);
        QTimer::singleShot(0, &Editor, [&] {
            // A tick while the dialog is open: the task went, the list is
            // rebuilt with two rows and the clicked row is let go.
            Form->Events->Delete(2);
            Tick();
            QTimer::singleShot(0, &Editor, &QDialog::accept);
        });
        Editor.exec();
        AliveAfterDialog = !Clicked.isNull();
    });
    InEventLoop([&] { QTest::mouseDClick(Clicked, Qt::LeftButton); });
    EXPECT_TRUE(AliveAfterDialog);
    ASSERT_EQ(Form->RowCount(), 2);
    ASSERT_FALSE(Clicked.isNull());
    EXPECT_TRUE(Clicked->isHidden());
    // A later pass at the top level frees it.
    Now += Seconds(1);
    InEventLoop([&] { Tick(); });
    FlushDeletes();
    EXPECT_TRUE(Clicked.isNull());
}

TEST_F(TRowLifetimeTest, RebuildInsideARowsNestedLoopKeepsTheRowUntilItsHandlerReturns)
{
    // The same with a plain nested loop (a menu's exec(), a progress loop).
    QPointer<TMyPanelCl> Clicked = Form->Row(2);
    bool AliveAfterLoop = false;
    TEventHook Hook(Clicked, QEvent::MouseButtonDblClick, [&] {
        QEventLoop Nested;
        QTimer::singleShot(0, &Nested, [&] {
            Form->Events->Delete(2);
            Tick();
            QTimer::singleShot(0, &Nested, &QEventLoop::quit);
        });
        Nested.exec();
        AliveAfterLoop = !Clicked.isNull();
    });
    InEventLoop([&] { QTest::mouseDClick(Clicked, Qt::LeftButton); });
    EXPECT_TRUE(AliveAfterLoop);
    ASSERT_EQ(Form->RowCount(), 2);
    Now += Seconds(1);
    InEventLoop([&] { Tick(); });
    FlushDeletes();
    EXPECT_TRUE(Clicked.isNull());
}

}   // namespace
