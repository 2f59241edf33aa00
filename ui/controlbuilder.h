// The one place where the design becomes Qt widgets: the window's font and client area, and
// every control of the table with its rectangle, font, colours and settings, in its tab and
// stacking order and with its accessible name. The window reads the controls it works on by
// their names in the table.
#pragma once

#include <QObject>
#include <QString>

class QMainWindow;

void BuildControls(QMainWindow& window);

// The control of that name, as the kind of widget the table makes of it (ControlName checks the
// name when it is compiled). A window without it could only fail later and elsewhere, so the
// program stops here and names it, in every build.
template <class T>
T* Required(const QObject& window, const char* name)
{
    T* control = window.findChild<T*>(QString::fromLatin1(name));
    if (!control) {
        qFatal("The window has no control %s of the kind the code expects.", name);
    }
    return control;
}
