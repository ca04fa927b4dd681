#pragma once
// With NORVELLA_LOG_MENUS set, every menu of a window writes its title and
// its items' texts to standard error as it opens (used by the end-to-end
// tests to read what the user sees).

class QMenu;
class QWidget;

// The line a menu writes: "norvella: menu: <title>: <item> | <item> | ..."
// with "-" for a separator and "(off)" after an item that is disabled.
void LogMenusWhenShown(QWidget* Window);
void LogMenu(const QMenu& Menu);
