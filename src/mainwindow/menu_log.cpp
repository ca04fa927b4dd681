/*
 * With NORVELLA_LOG_MENUS set, hooks each menu under a window so that, as it opens, its title and
 * item texts go to standard error as one line, separators as "-" and disabled items marked
 * "(off)".
 */
#include "menu_log.h"

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <QWidget>

#include <cstdio>

void LogMenu(const QMenu& Menu)
{
    QStringList Items;
    for (const QAction* Item : Menu.actions()) {
        if (Item->isSeparator()) {
            Items << QStringLiteral("-");
            continue;
        }
        QString Text = Item->text();
        if (!Item->isEnabled())
            Text += QStringLiteral(" (off)");
        Items << Text;
    }
    std::fprintf(stderr, "norvella: menu: %s: %s\n", Menu.title().toUtf8().constData(),
                 Items.join(QStringLiteral(" | ")).toUtf8().constData());
    std::fflush(stderr);
}

void LogMenusWhenShown(QWidget* Window)
{
    if (!qEnvironmentVariableIsSet("NORVELLA_LOG_MENUS"))
        return;
    // Only menus already children of Window when this runs are hooked; menus made later are never
    // logged.
    for (QMenu* Menu : Window->findChildren<QMenu*>())
        QObject::connect(Menu, &QMenu::aboutToShow, Menu, [Menu] { LogMenu(*Menu); });
}
