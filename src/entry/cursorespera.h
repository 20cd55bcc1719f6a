// SPDX-License-Identifier: LicenseRef-Orvelina
// The wait cursor while the database works; back to normal however it
// ends.
#pragma once

#include <QGuiApplication>

class CursorEspera {
public:
    CursorEspera() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QGuiApplication::restoreOverrideCursor(); }
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;
};
