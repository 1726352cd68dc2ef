#pragma once

#include <QCursor>
#include <QGuiApplication>

// Shows the busy mouse pointer while a long handler runs; the pointer comes
// back however the handler leaves (return or exception).
class BusyCursor
{
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};
